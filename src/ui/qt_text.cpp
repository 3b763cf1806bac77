/*
 * Converts between the core's byte strings and Qt's types, by the locale's encoding for text and
 * unchanged for raw bytes. A text box filled from bytes carries two properties, the bytes and the
 * text they gave, and reading it back compares that text with the box's present one to choose
 * between the stored bytes and a fresh conversion.
 */
#include "ui/qt_text.h"

#include <QLineEdit>

QString to_qt(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string from_qt(const QString& text) { return text.toLocal8Bit().toStdString(); }

QByteArray to_bytes(const std::string& bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

std::string from_bytes(const QVariant& data) { return data.toByteArray().toStdString(); }

namespace {

constexpr const char* bytes_property = "yakro_bytes";
constexpr const char* shown_property = "yakro_shown";

}  // namespace

void set_text_bytes(QLineEdit* box, const std::string& bytes) {
    const QString shown = to_qt(bytes);
    box->setProperty(bytes_property, to_bytes(bytes));
    box->setProperty(shown_property, shown);
    box->setText(shown);
}

std::string text_bytes(const QLineEdit* box) {
    const QVariant shown = box->property(shown_property);
    // The text decides, not whether the user typed: an edit that is undone by hand gives the
    // original bytes again.
    if (shown.isValid() && shown.toString() == box->text()) return from_bytes(box->property(bytes_property));
    return from_qt(box->text());
}

QString title_to_qt(const std::string& title) {
    // "AB\0CD" is shown as "AB"; a title without a NUL is shown whole.
    const auto end = title.find('\0');
    const std::string shown = end == std::string::npos ? title : title.substr(0, end);
    return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
}

QString with_line_breaks(const std::string& text) {
    QString shown = to_qt(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}
