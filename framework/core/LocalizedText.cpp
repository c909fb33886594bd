#include "framework/core/LocalizedText.h"

#include "framework/core/AccessKeys.h"
#include "framework/core/ResourceFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QTranslator>
#include <atomic>
#include <memory>
#include <optional>

namespace Localization {
namespace {

struct Catalogue {
    QMutex lock;
    QString chosenLanguage; // set by SetLanguage; empty = the system's
    QString textsFolder;    // empty = <resource folder>/texts
    // Parsed files by language. The files are read once; the lookups are not
    // cached, so every call sees the language in effect at that moment.
    QHash<QString, QHash<QString, QString>> files;
};

std::atomic<int> languageChanges{0};

Catalogue &TheCatalogue() {
    static Catalogue c;
    return c;
}

QString FolderLocked(const Catalogue &c) {
    return c.textsFolder.isEmpty() ? ResourceFolderPath() + "/texts" : c.textsFolder;
}

bool IsShippedLocked(const Catalogue &c, const QString &code) {
    return !code.isEmpty() && QFile::exists(FolderLocked(c) + "/" + code + ".json");
}

QString RequestedLocked(const Catalogue &c) {
    if (!c.chosenLanguage.isEmpty())
        return c.chosenLanguage;
    const QString env = qEnvironmentVariable("VIGNORA_LANGUAGE");
    if (!env.isEmpty())
        return env;
    const QStringList ui = QLocale::system().uiLanguages();
    return ui.isEmpty() ? QString("en") : ui.first();
}

// "fr_FR", "fr-CA" and "fr" all mean the French file.
QString LanguageLocked(const Catalogue &c) {
    const QString requested = RequestedLocked(c).toLower().replace('_', '-');
    if (IsShippedLocked(c, requested))
        return requested;
    const QString base = requested.section('-', 0, 0);
    if (IsShippedLocked(c, base))
        return base;
    return "en";
}

const QHash<QString, QString> &FileLocked(Catalogue &c, const QString &language) {
    auto it = c.files.find(language);
    if (it != c.files.end())
        return *it;
    QHash<QString, QString> texts;
    QFile f(FolderLocked(c) + "/" + language + ".json");
    if (f.open(QIODevice::ReadOnly)) {
        // A broken file gives no texts rather than stopping the program: every
        // text then falls back to its built-in default.
        const QJsonObject object = QJsonDocument::fromJson(f.readAll()).object();
        for (auto i = object.begin(); i != object.end(); ++i)
            if (i.value().isString())
                texts.insert(i.key(), i.value().toString());
    }
    return *c.files.insert(language, texts);
}

// Qt's catalogue as the system ships it. Qt has moved some texts to a new
// context since the catalogue's translators last saw them; those are found
// under the context they had before, so that the file dialogs call a folder
// "Dossier" in French rather than "Folder".
class ToolkitTranslator : public QTranslator {
  public:
    QString translate(const char *context, const char *source, const char *disambiguation,
                      int n) const override {
        const QString text = QTranslator::translate(context, source, disambiguation, n);
        if (!text.isEmpty() || !context)
            return text;
        static const struct {
            const char *now, *before;
        } moved[] = {{"QAbstractFileIconProvider", "QFileDialog"}};
        for (const auto &m : moved)
            if (qstrcmp(context, m.now) == 0)
                return QTranslator::translate(m.before, source, disambiguation, n);
        return text;
    }
};

} // namespace

namespace {
// The catalogue's text as written, marks and all; nullopt when it has none.
std::optional<QString> CatalogueText(const QString &key) {
    Catalogue &c = TheCatalogue();
    QMutexLocker locker(&c.lock);
    const auto &texts = FileLocked(c, LanguageLocked(c));
    auto it = texts.find(key);
    if (it != texts.end())
        return *it;
    return std::nullopt;
}
} // namespace

// The built-in defaults are plain texts: only the catalogue marks keys.
QString GetLocalizedString(const QString &key, const QString &builtInDefault) {
    const std::optional<QString> text = CatalogueText(key);
    return text ? AccessKeys::Plain(*text) : builtInDefault;
}

QString GetMarkedString(const QString &key, const QString &builtInDefault) {
    const std::optional<QString> text = CatalogueText(key);
    return text ? *text : AccessKeys::Unmarked(builtInDefault);
}

bool HasLocalizedText(const QString &key) {
    Catalogue &c = TheCatalogue();
    QMutexLocker locker(&c.lock);
    return FileLocked(c, LanguageLocked(c)).contains(key);
}

QString Language() {
    Catalogue &c = TheCatalogue();
    QMutexLocker locker(&c.lock);
    return LanguageLocked(c);
}

void SetLanguage(const QString &code) {
    {
        Catalogue &c = TheCatalogue();
        QMutexLocker locker(&c.lock);
        c.chosenLanguage = code;
    }
    ++languageChanges;
    FollowLanguageInToolkit();
}

QLocale Locale() {
    const QString language = Language();
    const QLocale system = QLocale::system();
    if (system.language() == QLocale(language).language())
        return system;
    return QLocale(language);
}

void FollowLanguageInToolkit() {
    QLocale::setDefault(Locale());
    // Qt's own texts (the file dialogs' "Look in", "Cancel", the key names
    // in shortcuts) in the language of the program's own, from the
    // translations the system ships with Qt.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    static std::unique_ptr<ToolkitTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QString language = Language();
    if (language == QLatin1String("en"))
        return;
    auto translator = std::make_unique<ToolkitTranslator>();
    if (translator->load(QStringLiteral("qt_") + language,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        installed = std::move(translator);
}

QStringList ShippedLanguages() {
    Catalogue &c = TheCatalogue();
    QMutexLocker locker(&c.lock);
    QStringList codes;
    for (const QString &name : QDir(FolderLocked(c)).entryList({"*.json"}, QDir::Files, QDir::Name))
        codes << name.chopped(5);
    return codes;
}

void SetTextsFolder(const QString &folder) {
    Catalogue &c = TheCatalogue();
    QMutexLocker locker(&c.lock);
    c.textsFolder = folder;
    c.files.clear();
    ++languageChanges;
}

int LanguageChanges() {
    return languageChanges.load();
}

} // namespace Localization

namespace {
// Once the application object exists, so that its first window already
// speaks the user's language.
void FollowLanguageAtStart() {
    Localization::FollowLanguageInToolkit();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(FollowLanguageAtStart)
