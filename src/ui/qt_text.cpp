#include "ui/qt_text.h"

QString to_qt(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string from_qt(const QString& text) { return text.toLocal8Bit().toStdString(); }

QString title_to_qt(const std::string& title) {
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
