#pragma once
#include <QString>
#include <vector>

// The keys of the interface texts that this library serves, with their
// built-in texts: for checking that the shipped catalogue files cover them.
namespace TextCatalogue {

struct Key {
    QString key;         // "ZuvuroStrings.rename"
    QString builtInText; // empty when hasBuiltInText is false
    bool hasBuiltInText;
};

const std::vector<Key> &Keys();

} // namespace TextCatalogue

namespace ZuvuroStrings {

// True for a decoration name that stands for "nothing chosen": the none text
// of the current language, or of any language the program ships ("<none>",
// "<aucun>"), since documents and settings sets keep the text of the language
// they were stored in. The empty name (settings never given their defaults)
// counts as none too, so that no reader takes it for a decoration folder.
bool IsNoneName(const QString &name);

} // namespace ZuvuroStrings
