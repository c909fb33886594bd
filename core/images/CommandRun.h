#pragma once
#include "core/host/ZuvuroErreurs.h"
#include "core/images/RunNotes.h"
#include "core/images/WorkList.h"
#include "framework/core/Ref.h"
#include "framework/core/RunContext.h"
#include "framework/files/FileAccess.h"
#include "framework/threads/PixelWork.h"

#include <QString>
#include <functional>
#include <vector>

class FolderItem;

// The one seam through which every command runs on a picture folder.
//
// A command may wait its turn behind others on its folder, and the folder
// may go meanwhile; the user goes on editing the picture list while it
// works; another program may rename or remove pictures at any moment. So
// every run, whichever command it is:
// - takes its folder as it finds it when it starts, and anchors once the
//   places its settings name (PlacesHold): every file it writes is reached
//   from those, never through a link put in place later;
// - works on its own work list, asked at each picture and at each step's
//   end (EachPicture, EachPrepared, WorkList::CheckAll);
// - gathers what it has to tell in its notes, shown in one alert at its end;
// - ends (End) with every picture that something it made shows asked once
//   more, with no yield before its notice: a notice of success is posted
//   only over output that names no picture that left;
// - stops, with one alert naming the command and the folder, at its next
//   step when the folder goes (its one handler, ZuvuroErreurs::Guard).
namespace ZuvuroFichiers {

// The places of a run, current for the code that runs while the hold lives
// (the run's fiber, and the pixel work it hands over): the folder as the run
// finds it and the places its settings name, each anchored once, after the
// confinement check has accepted them.
class PlacesHold {
  public:
    enum class Take {
        AsItIs,   // the folder as it is now (a starter, before any run)
        Required, // as the command took it: FolderGoneException when it went
    };
    PlacesHold(const Ref<FolderItem> &folder, Take take);
    PlacesHold(const PlacesHold &) = delete;
    PlacesHold &operator=(const PlacesHold &) = delete;

    const Files::FolderIdentity &Identity() const { return identity_; }

  private:
    Files::FolderIdentity identity_;
    RunContext::Scope scope_;
};

class CommandRun {
  public:
    struct Options {
        QString Code;    // the place code of the run's alerts
        QString Command; // the name the user knows the command by (CommandName)
        RunNotes::Wording Wording = RunNotes::CommandWording();
        ZuvuroErreurs::GuardRules::FolderGone OnFolderGone =
            ZuvuroErreurs::GuardRules::FolderGone::Report;
        // After any failure: by default the progress bar is emptied.
        std::function<void()> AfterFailure;
        // A picture left alone for a failure withholds the run's notice of
        // success; false for a run whose steps withhold their own notices
        // (make pages: the gallery is made whether or not the resize step
        // could resize every picture).
        bool FailuresWithholdSuccess = true;
    };

    CommandRun(Ref<FolderItem> folder, Options options);
    CommandRun(const CommandRun &) = delete;
    CommandRun &operator=(const CommandRun &) = delete;

    // Opens the run and runs body in it: the folder's listings kept for the
    // run, the folder taken as the command took it, its places held and
    // current, and the one handler that reports what stops the run. True
    // when body ran to its end. A nil folder (a writer used outside a
    // command) holds no place.
    bool Run(const std::function<void()> &body);

    const Ref<FolderItem> &Folder() const { return folder_; }
    // The folder as the run found it; unset before Run.
    const Files::FolderIdentity &Identity() const { return identity_; }
    const Options &Settings() const { return options_; }
    RunNotes &Notes() { return notes_; }
    WorkList &Work() { return work_; }

    // The yield of the run's loops; then the folder must still be where the
    // run found it (FolderGoneException, or LinkInTheWayException for a
    // link put at a place; told by the run's handler).
    void GiveWay() const;
    void CheckFolderStays() const;
    // A folder the run writes into, made when missing, only while the run's
    // folder is still where the run found it.
    void MakeFolder(const Ref<FolderItem> &folder) const;

    // Walks pictures in order, one progress value and one yield each: work
    // runs on each picture still in place, asked right before it with no
    // yield in between; one that left is skipped and noted.
    void EachPicture(const std::vector<Ref<FolderItem>> &pictures,
                     const std::function<void(size_t i, const Ref<FolderItem> &file)> &work);
    // The same over pictures prepared on the pixel pool in that order: each
    // result is taken (a picture that left included, to keep the order) and
    // handed to work with its picture.
    template <class T, class F>
    void EachPrepared(OrderedPixelWork<T> &prepared, const std::vector<Ref<FolderItem>> &pictures,
                      F &&work) {
        for (size_t i = 0; i < pictures.size(); ++i) {
            ShowPosition(i);
            const T made = prepared.Next();
            if (!work_.Departed(pictures[i]))
                work(i, pictures[i], made);
            GiveWay();
        }
    }

    // The end of a run that did not fail, after everything it made is in
    // place: each picture that something it made shows is asked once more
    // (what it made of one that left is taken back), the folder must still
    // be there, and then, with no yield in between, the notice (unless
    // notify is false or the notes withhold it) and the one alert.
    struct Notice {
        QString Name;
        QString Title;
        QString Description;
    };
    void End(const Notice &notice, bool notify = true);
    // The run's one alert of what it has to tell (RunNotes::Report), with
    // the state records it could not write for the folder; for a run that
    // ends without End.
    void Report();

  private:
    static void ShowPosition(size_t i);
    Ref<FolderItem> folder_;
    Options options_;
    Files::FolderIdentity identity_;
    RunNotes notes_;
    WorkList work_;
};

} // namespace ZuvuroFichiers
