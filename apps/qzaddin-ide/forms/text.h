#pragma once
// Text between the model (Windows-1252 bytes, as the modules hold them) and Qt.
#include <QString>
#include <string>
#include <string_view>

namespace qzforms {

QString ToQt(std::string_view text);
// Characters without a Windows-1252 form become '?'.
std::string FromQt(const QString& text);

// A caption's access key: "&&" is a literal "&", a single "&" marks the next letter.
// Labels show it as Qt rich text does not; this drops the marks.
QString WithoutAccessMarks(const QString& caption);

} // namespace qzforms
