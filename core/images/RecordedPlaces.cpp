#include "core/images/RecordedPlaces.h"

#include <QHash>
#include <QSet>

namespace ZuvuroFichiers {

namespace {

class Finder {
  public:
    Finder(const std::vector<RecordedPlace> &pictures,
           const std::function<QByteArray(const QString &)> &digestAt)
        : pictures_(pictures), digestAt_(digestAt), found_(pictures.size()),
          candidates_(pictures.size()) {
        for (size_t k = 0; k < pictures.size(); ++k)
            for (const QString &place : pictures[k].Places)
                if (Holds(pictures[k], place) && !candidates_[k].contains(place)) {
                    candidates_[k] << place;
                    claimedBy_[place] << k;
                }
    }

    // A picture whose one place left is claimed by no other picture is
    // there; each place so given is no other's, which may leave another
    // picture with one place in turn.
    void GiveTheCertain() {
        for (bool progress = true; progress;) {
            progress = false;
            for (size_t k = 0; k < pictures_.size(); ++k) {
                const QStringList live = Live(k);
                if (!found_[k].isEmpty() || live.size() != 1 || Claimants(live.first()) != 1)
                    continue;
                Give(k, live.first());
                progress = true;
            }
        }
    }

    // What is left open: a picture with a description is given one of its
    // places only when every picture that might stand there has the same
    // line (two copies of one photo, described alike); then the pictures
    // with nothing to lose take what remains.
    bool GiveTheRest() {
        for (size_t k = 0; k < pictures_.size(); ++k) {
            if (!found_[k].isEmpty() || !pictures_[k].Matters)
                continue;
            const QStringList live = Live(k);
            if (live.isEmpty())
                return false;
            for (const QString &place : live)
                for (size_t j : claimedBy_.value(place))
                    if (found_[j].isEmpty() && pictures_[j].Line != pictures_[k].Line)
                        return false;
            Give(k, live.first());
        }
        for (size_t k = 0; k < pictures_.size(); ++k)
            if (found_[k].isEmpty() && !Live(k).isEmpty())
                Give(k, Live(k).first());
        return true;
    }

    const std::vector<QString> &Found() const { return found_; }

  private:
    bool Holds(const RecordedPlace &picture, const QString &place) {
        auto it = digests_.constFind(place);
        if (it == digests_.constEnd())
            it = digests_.insert(place, digestAt_(place));
        if (it->isEmpty())
            return false; // no file there
        return picture.Digest.isEmpty() || *it == picture.Digest;
    }
    QStringList Live(size_t k) const {
        QStringList live;
        for (const QString &place : candidates_[k])
            if (!taken_.contains(place))
                live << place;
        return live;
    }
    int Claimants(const QString &place) const {
        int n = 0;
        for (size_t k : claimedBy_.value(place))
            n += found_[k].isEmpty();
        return n;
    }
    void Give(size_t k, const QString &place) {
        found_[k] = place;
        taken_.insert(place);
    }

    const std::vector<RecordedPlace> &pictures_;
    const std::function<QByteArray(const QString &)> &digestAt_;
    std::vector<QString> found_;
    std::vector<QStringList> candidates_;
    QHash<QString, QList<size_t>> claimedBy_; // place -> the pictures it may hold
    QHash<QString, QByteArray> digests_;
    QSet<QString> taken_;
};

} // namespace

std::optional<std::vector<QString>>
FindRecordedPictures(const std::vector<RecordedPlace> &pictures,
                     const std::function<QByteArray(const QString &)> &digestAt) {
    Finder finder(pictures, digestAt);
    finder.GiveTheCertain();
    if (!finder.GiveTheRest())
        return std::nullopt;
    return finder.Found();
}

} // namespace ZuvuroFichiers
