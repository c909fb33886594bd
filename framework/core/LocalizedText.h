#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>

// The catalogue of interface texts: one file per language,
// <resource folder>/texts/<language>.json, an object of "Module.Constant"
// keys to texts. A text is looked up at every call:
//   1. the text of the current language's file for the key;
//   2. else the built-in default the caller passes;
//   3. else the empty text.
// A language without a file of its own reads the English file.
namespace Localization {

// The text as the user reads it: a caption's access-key mark (AccessKeys.h)
// is left out, so that alerts, titles and stored texts never show one.
QString GetLocalizedString(const QString &key, const QString &builtInDefault = {});
// The same text with its access key marked, for a menu item or a dialog's
// caption.
QString GetMarkedString(const QString &key, const QString &builtInDefault = {});

// True when the current language's file holds a text for key.
bool HasLocalizedText(const QString &key);

// The language in effect ("en", "fr"...): the one set with SetLanguage, else
// VIGNORA_LANGUAGE from the environment, else the system's first UI language;
// a language that is not shipped gives "en".
QString Language();
// Chooses the language; the empty text goes back to the system's choice.
// Qt's own texts and the numbers follow (FollowLanguageInToolkit).
void SetLanguage(const QString &code);
// The locale that numbers are written in for the user: the system's when it
// speaks the language in effect (a Canadian French user keeps their own
// ways), else the language's own, so that "0,5" stands among French words
// and "0.5" among English ones.
QLocale Locale();
// Installs Qt's translation for the language in effect, in place of the one
// installed before, and makes Locale() the default locale (the one Qt's own
// widgets and the file kinds of the file dialogs follow); done at start-up
// and by SetLanguage.
void FollowLanguageInToolkit();

// Counts the calls that may have changed the language or its texts
// (SetLanguage, SetTextsFolder). Finding out the language reads the texts
// folder, so a text made often in it (a count shown once per picture) is
// kept with this number and made anew only when the number has moved.
int LanguageChanges();

// Languages that have a file in the texts folder.
QStringList ShippedLanguages();

// Reads the catalogue files from folder instead of <resource folder>/texts
// (empty: back to that folder). Forgets the files read so far.
void SetTextsFolder(const QString &folder);

} // namespace Localization
