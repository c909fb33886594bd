/*
 * Turns what a run meets into finished text lines, kept in separate lists by outcome. Departed
 * moves a picture between those lists as more becomes known of it. Text joins the lists that are
 * not empty into sections under the run's wording, and Report shows the result and empties the
 * notes.
 */
#include "core/images/RunNotes.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/files/FolderItem.h"

namespace ZuvuroFichiers {

namespace {

QString Section(const QString &heading, const QStringList &lines) {
    return heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

} // namespace

RunNotes::Wording RunNotes::CommandWording() {
    return {ZuvuroErreurs::ErreurUnreadablePictures(), ZuvuroErreurs::ErreurPicturesLeftFolder(),
            ZuvuroErreurs::ErreurPicturesLeftAfterUse()};
}

RunNotes::Wording RunNotes::GalleryWording() {
    return {ZuvuroErreurs::ErreurUnreadableNotPublished(),
            ZuvuroErreurs::ErreurPicturesLeftGallery(),
            ZuvuroErreurs::ErreurPicturesLeftInGallery()};
}

RunNotes::RunNotes(Wording wording) : wording_(std::move(wording)) {}

// A null file is noted under an empty path, so a second one counts as already named. The first
// reason given for a path is the one kept.
void RunNotes::Unreadable(const Ref<FolderItem> &file, const QString &reason) {
    const QString path = file ? file->NativePath() : QString();
    // Named once, however many steps of the run met it.
    if (unreadablePaths_.contains(path))
        return;
    unreadablePaths_.insert(path);
    unreadable_ << (reason.isEmpty() ? path
                                     : path + QStringLiteral(" (") + reason + QLatin1Char(')'));
}

bool RunNotes::IsUnreadable(const Ref<FolderItem> &file) const {
    return file && unreadablePaths_.contains(file->NativePath());
}

void RunNotes::LeftAlone(const Ref<FolderItem> &file, const QString &reason) {
    const QString path = file ? file->NativePath() : QString();
    leftAlone_ << Line{path, path + QStringLiteral(": ") + reason};
}

void RunNotes::Departed(const QString &path, const QString &what, bool used) {
    const Line line{path, path + QStringLiteral(": ") + what};
    // Matched by path because the texts differ; LeftAlone may have added several lines for it, and
    // all of them go.
    leftAlone_.removeIf([&](const Line &l) { return l.Path == path; });
    // A line once told as used never goes back to departed. Lines compare by text, so the same
    // path with another what is a separate line.
    if (used)
        departed_.removeAll(line);
    else if (used_.contains(line))
        return;
    QList<Line> &list = used ? used_ : departed_;
    if (!list.contains(line))
        list << line;
}

QStringList RunNotes::Texts(const QList<Line> &lines) {
    QStringList texts;
    for (const Line &line : lines)
        texts << line.Text;
    return texts;
}

QString RunNotes::Text() const {
    QStringList parts;
    if (!leftAlone_.isEmpty()) {
        // How much of the work is done, before what is not.
        const int all = done_ + int(leftAlone_.size()) + int(unreadable_.size());
        // With 7 done, 2 left alone and 1 unreadable, the numbers are 7 and 10; departed pictures
        // are not counted.
        parts << ZuvuroErreurs::ErreurPicturesDone().arg(done_).arg(all);
    }
    if (!unreadable_.isEmpty())
        parts << Section(wording_.Unreadable, unreadable_);
    if (!leftAlone_.isEmpty())
        parts << Section(ZuvuroErreurs::ErreurPicturesLeftAlone(), Texts(leftAlone_));
    if (!unkept_.isEmpty())
        parts << unkept_;
    if (!departed_.isEmpty())
        parts << Section(wording_.Departed, Texts(departed_));
    if (!used_.isEmpty())
        parts << Section(wording_.Used, Texts(used_));
    return parts.join(QStringLiteral("\n\n"));
}

void RunNotes::Report(const QString &code) {
    // Taken before the reset, which also clears the done count and the unreadable paths but keeps
    // the wording.
    const QString text = Text();
    *this = RunNotes(wording_);
    if (!text.isEmpty())
        ZuvuroErreurs::MessageWithoutWaiting(AlertLevel::Stop, text, code);
}

} // namespace ZuvuroFichiers
