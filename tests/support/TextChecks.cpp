#include "tests/support/TextChecks.h"

#include <QRegularExpression>
#include <QSet>

namespace TestSupport {

QStringList PlatformWordsIn(const QString &text) {
    static const QRegularExpression format(QStringLiteral("QuickTime (movie|file)|\\.mov\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const char *const words[] = {"Finder",
                                        "Mac",
                                        "Macintosh",
                                        "Dock",
                                        "QuickTime",
                                        "Growl",
                                        "Apple",
                                        "AppleScript",
                                        "Cmd",
                                        "System Preferences",
                                        "Préférences Système"};
    QStringList found;
    if (format.match(text).hasMatch())
        return found;
    for (const char *word : words) {
        const QRegularExpression whole(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(QString::fromUtf8(word))),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::UseUnicodePropertiesOption);
        if (whole.match(text).hasMatch())
            found << QString::fromUtf8(word);
    }
    return found;
}

bool SameInBothLanguages(const QString &text) {
    static const QSet<QString> same = {
        // Words French shares with English.
        "Description", "Descriptions", "Dimensions", "Extension", "Image", "Images", "Index",
        "Pause", "Position", "Copyright", "max", "pixels", "OK", "Ok", "Attention",
        // Names: of page code, of a format, of the script the pages take.
        "<HEAD>", "HTML", "Lightbox", "Motion JPEG", "H.264",
        // Type codes of the file formats the program reads.
        "GIFf", "JPEG", "PNGf", "MooV", "MPEG", "DAVI",
        // A number read as data.
        "254"};
    static const QRegularExpression names(QStringLiteral(
        // An extension (".jpg").
        "^\\.[a-z0-9]{2,4}$|"
        // The program's own name, a web or a mail address.
        "^Vignora\\b|://|@|"
        // A program by its creator code ("Safari (sfri)", "ogle (Picture Viewer)").
        "\\([A-Za-z0-9 ]{4}\\)$|^[A-Za-z0-9]{4} \\("));
    // The small button beside a field is heard as the field's label and "…".
    QString words = text;
    if (words.endsWith(QStringLiteral(" …")))
        words.chop(2);
    return same.contains(words) || names.match(words).hasMatch();
}

} // namespace TestSupport
