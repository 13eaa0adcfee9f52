/*
 * Passes the text conversions on to qtservices and takes the access marks out of captions.
 */
#include "text.h"

#include "qt_text.h"

namespace qzforms {

QString ToQt(std::string_view text) {
    return qtservices::FromCp1252(text);
}

std::string FromQt(const QString& text) {
    return qtservices::ToCp1252(text);
}

QString WithoutAccessMarks(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the mark: "&&" gives "&", and a lone "&" at the end stays.
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        out.append(caption[i]);
    }
    return out;
}

} // namespace qzforms
