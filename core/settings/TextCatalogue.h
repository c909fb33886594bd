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
