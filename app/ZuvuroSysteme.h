#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;

// The checks the program makes of the system when it opens, and the small
// requests it sends to the file manager and to itself.
namespace ZuvuroSysteme {

// TestQuickTime, then TestProcessor; run by the application's Open event.
void TestSystem();
// The movie libraries (FFmpeg's) must be present and not older than those
// the program was built with; otherwise an alert with a "Quit" button, and
// the program quits.
void TestQuickTime();
// Warns (alert "TSTPRC") on a processor family the program is not made for;
// the start-up goes on.
void TestProcessor();

// Brings the program's windows to the front.
void BringVgNatoFront();
// The file manager comes to the front by itself when it shows an item.
void BringFindertoFront();
// Shows item selected in the file manager; alerts when the request could not
// be sent.
void RevealItemInFinder(const Ref<FolderItem> &item);
// Sends the request eventClass/eventID with item to the program whose
// creator code is target; true when it was sent. Only the file manager's
// reveal ("misc"/"mvis" to "MACS") is known on this system.
bool SendItemAE(const QString &eventClass, const QString &eventID, const QString &target,
                const Ref<FolderItem> &item);

// --- the parts of the checks that can be tested alone
// A version value in the layout of the system's movie-library version: the
// leading hexadecimal digits are the major and the minor version. Accepted
// when the major digit reads 7 or more; major and minor get the two digits.
bool MovieVersionAccepted(quint32 value, QString *major = nullptr, QString *minor = nullptr);
// The movie-library version of this run in that layout: 7.x when the linked
// libraries are at least those the program was built with, else 6.x; 0 when
// they are missing.
quint32 MovieLibraryVersion();
// Processor families, numbered as the system's family query answers them.
enum ProcessorFamily { ProcessorUnknown = 0, ProcessorArm = 2, ProcessorX86 = 10 };
ProcessorFamily ProcessorFamilyOf(const QString &architecture); // QSysInfo's names
bool ProcessorAccepted(int family);

// Where the file manager is asked instead of the session bus while set
// (tests); answers whether the request was sent.
using RevealHandler = bool (*)(const QString &absolutePath);
void SetRevealHandler(RevealHandler handler);

} // namespace ZuvuroSysteme
