/*
 * Converts text between Windows-1252 bytes and QString by way of the codepage helpers' UTF-16
 * strings; toShownText also turns CR LF line ends into the single LF that widgets break lines on.
 */
#include "shell/qt_text.h"

#include "common/codepage.h"

namespace tv {

QString toQString(std::string_view cp1252) {
    return QString::fromStdU16String(cp1252ToUtf16(cp1252));
}

std::string toCp1252(const QString& text) {
    return utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<std::size_t>(text.size())));
}

QString toShownText(std::string_view cp1252) {
    QString shown = toQString(cp1252);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

}  // namespace tv
