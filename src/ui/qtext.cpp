/*
 * Converts the core's 8-bit strings to QString and back by the locale's encoding, except for
 * titles, which are read as Latin-1 up to their first NUL.
 */
#include "ui/qtext.h"

QString toqt(const std::string& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }

std::string fromqt(const QString& text) { return text.toLocal8Bit().toStdString(); }

QString titletoqt(const std::string& title) {
    const auto end = title.find('\0');
    const std::string shown = end == std::string::npos ? title : title.substr(0, end);
    return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
}

QString withlinebreaks(const std::string& text) {
    QString shown = toqt(text);
    // CR LF must go before lone CR, or each pair would become two breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}
