#pragma once
#include "framework/core/Ref.h"
#include "framework/files/FolderItem.h"
#include "plist/PlistDict.h"

#include <QString>
#include <QStringList>

// One property-list file opened for editing. The XML form is read and
// written line by line by the store itself: the lines up to the one that
// opens the top dictionary are kept as header lines and written back
// unchanged, and the top dictionary's entries are read into `root`. A
// binary property list is converted in-process; its XML form is kept in a
// copy beside it (named as the file followed by " temp") and every save
// puts the binary form of the saved tree back in the file's place, through
// a temporary file and a rename, only after it has been verified.
//
// Files are given as paths. A file that could not be read completely (not a
// property list, cut short, nested too deep, too large, unreadable) is never
// overwritten: the first save moves it aside, under its name followed by
// ".unreadable", before it writes the entries that could be recovered.
class plist {
  public:
    // A nil FolderItem raises NilObjectException, as a missing file
    // reference does; an empty path does the same.
    explicit plist(const Ref<FolderItem> &file);
    plist(const Ref<FolderItem> &file, const Ref<FolderItem> &defaultFile);
    explicit plist(const QString &file);
    plist(const QString &file, const QString &defaultFile);
    ~plist();
    plist(const plist &) = delete;
    plist &operator=(const plist &) = delete;

    // --- properties -------------------------------------------------------
    Ref<plistDict> root;
    bool error = false;
    QString errorMessage;
    QString savePath;
    bool isBinary = false;
    QString org; // the binary file that was read
    bool debug = false;
    Ref<plistDict> foundDict;
    QString foundKey;
    QString foundValue;
    QString foundType;

    // --- methods ----------------------------------------------------------
    void Constructor(const QString &file, const QString &defaultFile);
    void Constructor(const QString &file);
    void Save(bool cleanup);
    void Load(const QString &file, const QString &defaultFile);
    // Replaces the clipboard text with the dump of the whole file.
    void Dump();
    // The text that Dump puts on the clipboard.
    QString DumpText() const;
    void Cleanup();
    void Save();
    bool Find(const QString &text);
    bool FindNext(const QString &text);
    void ClearSearch(const Ref<plistDict> &node);

    // The header lines as they will be written.
    QStringList Headers() const { return headers.mid(1); }
    // True when the file read could not be taken in whole, so that saving
    // must first move it aside.
    bool LoadFailed() const { return loadFailed; }
    // The path the unreadable file was moved to by the last save, if any.
    QString MovedAsidePath() const { return movedAside; }

    // Files larger than this are refused on reading (bytes).
    static qint64 MaxFileSize;

  protected:
    QStringList headers; // position 0 is a placeholder

  private:
    friend class plistDict;
    friend class plistReader;

    QString lastSearch;
    QString readPath;   // the file that was read
    QString binaryPath; // where the binary form is saved
    bool loadFailed = false;
    QString movedAside;

    bool ReadStructure(const Ref<plistDict> &node, const QString &text);
    void ClearSearchNode(plistDict *node);
    void Record(const QString &message);
    void AppendStandardHeaders();
    void ReadText(const QString &text);
    bool MoveAside(const QString &path);
    QByteArray BuildXml() const;
};
