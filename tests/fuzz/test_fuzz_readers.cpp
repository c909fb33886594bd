// Every reader of a file that may come from someone else, fed mutations of
// a sound file: documents, settings sets, the preferences and the previous
// version's preferences, the toolbar arrangement, descriptions files and
// AppleDouble companions. Each mutation must be read (or refused) within
// seconds, leave no sanitizer report, and leave the program able to go on.
//
// The count and the seed come from VIGNORA_FUZZ_COUNT (30 by default) and
// VIGNORA_FUZZ_SEED; a reader stops early once its time budget is spent.
#include "PersistenceTestSupport.h"
#include "TestSupport.h"
#include "core/images/Descriptions.h"
#include "core/images/ImageList.h"
#include "core/settings/SettingsModel.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"
#include "framework/files/MacMetadata.h"
#include "framework/files/ResourceFork.h"
#include "framework/threads/Thread.h"
#include "framework/ui/ToolbarArrangement.h"
#include "persistence/DocumentCommands.h"
#include "persistence/Preferences.h"
#include "persistence/PreviousPreferences.h"
#include "persistence/ProjectDocument.h"
#include "persistence/SettingsSets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace PersistenceTest;
namespace F = ZuvuroFichiers;

int Count() {
    const int n = qEnvironmentVariableIntValue("VIGNORA_FUZZ_COUNT");
    return n > 0 ? n : 30;
}

unsigned Seed() {
    bool ok = false;
    const unsigned s = qEnvironmentVariable("VIGNORA_FUZZ_SEED").toUInt(&ok);
    return ok ? s : 20261219u;
}

// What a file from elsewhere may hold where a number or a text was.
const QByteArray kTokens[] = {"2147483647",
                              "-2147483648",
                              "99999999999999999999",
                              "-1",
                              "0",
                              "abc",
                              "",
                              "1e308",
                              "..",
                              "/",
                              "<",
                              "</string>",
                              "<integer>2147483648</integer>",
                              "<dict>",
                              "<array>",
                              QByteArray(1, '\0'),
                              "\xff\xfe",
                              "\xc3\x28",
                              QByteArray(4096, 'A')};

// One mutation of data: a few byte flips, splices, cuts, repeats and tokens.
QByteArray Mutate(const QByteArray &data, std::mt19937 &rng) {
    QByteArray d = data;
    auto pick = [&](qsizetype n) { return n <= 0 ? 0 : qsizetype(rng() % quint64(n)); };
    const int steps = 1 + int(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 7) {
        case 0: // flip a bit
            if (!d.isEmpty()) {
                const qsizetype at = pick(d.size());
                d[at] = char(d[at] ^ char(1 << (rng() % 8)));
            }
            break;
        case 1: // a byte of its own
            if (!d.isEmpty())
                d[pick(d.size())] = char(rng() & 0xff);
            break;
        case 2: // cut short
            d.truncate(pick(d.size() + 1));
            break;
        case 3: { // a run repeated
            const qsizetype at = pick(d.size()), len = pick(std::min<qsizetype>(64, d.size() - at));
            d.insert(at, d.mid(at, len));
            break;
        }
        case 4: { // a run removed
            const qsizetype at = pick(d.size());
            d.remove(at, pick(std::min<qsizetype>(64, d.size() - at)));
            break;
        }
        case 5: { // a token where a number or a word was
            const QByteArray &t = kTokens[rng() % std::size(kTokens)];
            qsizetype at = pick(d.size());
            qsizetype end = at;
            while (end < d.size() && end - at < 32 && std::isalnum(uchar(d[end])))
                ++end;
            d.replace(at, end - at, t);
            break;
        }
        default: { // a run moved elsewhere
            const qsizetype at = pick(d.size()), len = pick(std::min<qsizetype>(32, d.size() - at));
            const QByteArray run = d.mid(at, len);
            d.remove(at, len);
            d.insert(pick(d.size() + 1), run);
            break;
        }
        }
    }
    return d;
}

class Fuzz : public Fixture {
  protected:
    // Feeds Count() mutations of seed to read: place puts each where the
    // reader looks, then read must end within a few seconds, and after is
    // checked after each. Only the reading is timed: placing a mutation may
    // write it as durably as the program writes its own files, and on a
    // loaded disk that waits for the disk, not for the reader.
    void Run(const char *reader, const QByteArray &seed,
             const std::function<void(const QByteArray &)> &place,
             const std::function<void()> &read, const std::function<void()> &after = {}) {
        ASSERT_FALSE(seed.isEmpty()) << reader;
        std::mt19937 rng(Seed());
        QElapsedTimer budget;
        budget.start();
        int done = 0;
        for (int i = 0; i < Count() && budget.elapsed() < 200000; ++i) {
            const QByteArray data = Mutate(seed, rng);
            place(data);
            if (HasFailure())
                return;
            QElapsedTimer one;
            one.start();
            read();
            KillAllThreads();
            EXPECT_LT(one.elapsed(), 5000) << reader << " mutation " << i;
            if (after)
                after();
            if (HasFailure()) {
                const QString kept = QDir::tempPath() + "/vignora-fuzz-" + reader;
                WriteFile(kept, data);
                ADD_FAILURE() << reader << " mutation " << i << " kept as " << kept.toStdString();
                return;
            }
            ++done;
            alerts.clear();
        }
        EXPECT_GT(done, 0) << reader;
    }

    // The same for the values of a resource file: the file stays sound
    // and its resources' data are mutated (tokens, cuts, bytes).
    void RunValues(const char *reader, const QString &seedPath, const char *kind,
                   const QString &target, const std::function<void()> &read) {
        std::vector<Resource> resources;
        {
            std::shared_ptr<ResourceFork> seed = ResourceFork::OpenFor(seedPath);
            ASSERT_TRUE(seed) << reader;
            resources = seed->All();
        }
        ASSERT_FALSE(resources.empty()) << reader;
        std::mt19937 rng(Seed() + 1);
        Run(
            reader, QByteArray("values"),
            [&](const QByteArray &) {
                QFile::remove(target);
                Ref<ResourceFork> fork =
                    Item(target)->CreateResourceFork(QString::fromLatin1(kind));
                ASSERT_TRUE(fork) << reader;
                for (Resource r : resources) {
                    if (rng() % 4 == 0)
                        r.Data =
                            rng() % 2 ? kTokens[rng() % std::size(kTokens)] : Mutate(r.Data, rng);
                    fork->Add(r);
                }
                fork->Close();
            },
            read);
    }

    QString PrefPath() const { return ConfigDir() + "/Vignora preferences 4.0.plist"; }
    QString OldPath() const { return ConfigDir() + "/Vignora preferences 3.0"; }
};

// A damaged preferences file, whatever it holds, is read or set aside: the
// preferences written after it are whole and read back without an alert.
TEST_F(Fuzz, Preferences) {
    F::OpenPreferences();
    F::PrefsWrite();
    const QByteArray seed = ReadFile(PrefPath());
    Run(
        "preferences", seed,
        [&](const QByteArray &data) {
            for (const QString &f : QDir(ConfigDir()).entryList(QDir::Files))
                QFile::remove(ConfigDir() + "/" + f);
            WriteFile(PrefPath(), data);
        },
        [&] {
            F::prefs = nullptr;
            F::OpenPreferences();
            F::PrefsRead();
            F::PrefsWrite();
        },
        [&] {
            alerts.clear();
            F::prefs = nullptr;
            F::OpenPreferences();
            F::PrefsRead();
            EXPECT_TRUE(alerts.empty()) << alerts.front().explanation.toStdString();
        });
}

TEST_F(Fuzz, PreviousPreferences) {
    // The previous version's file as the program still reads it: a settings
    // set of the program's own making has the same resource form.
    const QString made = DataDir() + "/seed.rsrc";
    {
        Ref<ResourceFork> fork = Item(made)->CreateResourceFork("settings");
        ASSERT_TRUE(fork);
        for (int id : {4, 5, 11, 12, 13, 14})
            fork->AddResource(QString::number(id * 10), "#WIN", id, "");
        for (int id : {2, 3, 8, 12, 30, 37, 38, 65, 66, 67})
            fork->AddResource(QString::number(id), "#STR", id, "");
        fork->Close();
    }
    const QByteArray seed = ReadFile(made);
    Run(
        "previous-preferences", seed,
        [&](const QByteArray &data) {
            QFile::remove(PrefPath());
            WriteFile(OldPath(), data);
        },
        [&] {
            F::prefs = nullptr;
            F::OpenPreferences();
            F::PrefsRead();
        });
}

TEST_F(Fuzz, SettingsSets) {
    F::SaveSettingsInFile("Seed");
    const QString path = DataDir() + "/vignora/VignoraPlugins/Settings/Seed.vgs";
    const QByteArray seed = ReadFile(path);
    ZuvuroStrings::SelectedSettingsNumber = 1;
    ZuvuroStrings::SelectedSettingsName = "Seed";
    Run(
        "settings-set", seed, [&](const QByteArray &data) { WriteFile(path, data); },
        [] { F::ReadSettings(); });
}

TEST_F(Fuzz, SettingsSetValues) {
    F::SaveSettingsInFile("Seed");
    const QString path = DataDir() + "/vignora/VignoraPlugins/Settings/Seed.vgs";
    const QString target = DataDir() + "/vignora/VignoraPlugins/Settings/Other.vgs";
    ZuvuroStrings::SelectedSettingsNumber = 1;
    ZuvuroStrings::SelectedSettingsName = "Other";
    RunValues("settings-set-values", path, "settings", target, [] { F::ReadSettings(); });
}

TEST_F(Fuzz, Documents) {
    const QString source = MakeDir("Photos");
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        MakePicture(source + "/" + name);
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = Item(source + "/" + name);
        item->Description = QStringLiteral("d%1").arg(i);
        item->Checked = true;
        F::MyImageFiles.Append(item);
    }
    F::n = 1;
    F::SelectedFolder = Item(source);
    const QString path = Home() + "/Trip.vgd";
    F::Doc = Item(path);
    ASSERT_TRUE(F::EcrireDoc());
    const QByteArray seed = ReadFile(path);
    const QString copy = Home() + "/Other.vgd";
    Run(
        "document", seed, [&](const QByteArray &data) { WriteFile(copy, data); },
        [&] { F::ReadDocumentNow(Item(copy)); });
    RunValues("document-values", path, "document", copy, [&] { F::ReadDocumentNow(Item(copy)); });
}

TEST_F(Fuzz, ToolbarArrangement) {
    ASSERT_TRUE(ToolbarArrangement::Write("org.vignora.fuzz", "browser",
                                          {"step1", "step2", "step3", "slideshow"}));
    const QString path = ToolbarArrangement::FilePath("org.vignora.fuzz");
    const QByteArray seed = ReadFile(path);
    Run(
        "toolbar", seed, [&](const QByteArray &data) { WriteFile(path, data); },
        [&] {
            const auto read = ToolbarArrangement::Read("org.vignora.fuzz", "browser");
            if (read) {
                EXPECT_LE(read->size(), ToolbarArrangement::MaxItems);
            }
            ToolbarArrangement::Write("org.vignora.fuzz", "browser", {"step1"});
        });
}

TEST_F(Fuzz, Descriptions) {
    const QString folder = MakeDir("Described");
    QByteArray seed;
    for (int i = 0; i < 20; ++i)
        seed += QStringLiteral("Picture %1 <b>é</b> & more\n").arg(i).toUtf8();
    Run(
        "descriptions", seed,
        [&](const QByteArray &data) { WriteFile(folder + "/descriptions", data); },
        [&] {
            QStringList lines;
            F::ReadDescriptionsFile(Item(folder), lines);
        });
}

TEST_F(Fuzz, AppleDoubleCompanions) {
    const QString folder = MakeDir("Companions");
    const QString picture = folder + "/p.jpg";
    MakePicture(picture);
    QByteArray fork(300, '\0');
    for (int i = 0; i < fork.size(); ++i)
        fork[i] = char(i * 7);
    MacMetadata::WriteCompanionFork(picture, fork);
    const QByteArray seed = ReadFile(MacMetadata::CompanionPath(picture));
    Run(
        "appledouble", seed,
        [&](const QByteArray &data) { WriteFile(MacMetadata::CompanionPath(picture), data); },
        [&] {
            try {
                MacMetadata::ReadCompanionFork(picture);
            } catch (const RuntimeException &) {
                // A garbled companion is refused with a failure: what is checked
                // here is that nothing else happens.
            }
            MacMetadata::ReadFinderInfo(picture);
            try {
                Item(picture)->OpenResourceFork();
            } catch (const RuntimeException &) {
                // As above.
            }
        });
}

} // namespace
