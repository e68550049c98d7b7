#pragma once
// Text crosses into widgets here: the layers below hold Windows-1252 bytes, widgets hold UTF-16.
#include <QString>

#include <string>
#include <string_view>

namespace tv {

QString toQString(std::string_view cp1252);

// Characters outside Windows-1252 become '?'.
std::string toCp1252(const QString& text);

// A message or note of the server's texts, whose lines end in CR LF, as a widget shows it.
QString toShownText(std::string_view cp1252);

}  // namespace tv
