// What a screen reader says of the controls that show no words of their own:
// the drawer's colour wells, "..." buttons, fields, pop-ups, step arrows and
// icon buttons are named by the label beside them (or their help tag),
// through Qt's accessibility interface as the desktop's reader asks it;
// every control Tab reaches in the drawer has a name.
#include "framework/ui/PopupMenu.h"
#include "framework/ui/Window.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/TestSupport.h"
#include "tests/ui_forms/FormWindows.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>

namespace {

using FormWindows::Case;

QString Spoken(const Window &w, const QString &name, int index = -1) {
    ::Control *c = index < 0 ? w.Control(name) : w.Control(name, index);
    if (!c || !c->Widget())
        return QStringLiteral("(no control %1)").arg(name);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c->Widget());
    return a ? a->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

class DrawerNames : public FormWindows::Fixture {};

TEST_F(DrawerNames, WellsButtonsAndFieldsAreNamedByTheirLabelsAndNoneIsSilent) {
    const Case &drawer = FormWindows::All()[1];
    ASSERT_STREQ(drawer.name, "Drawer");
    for (const char *language : {"en", "fr"}) {
        Ref<Window> w = Open(drawer, language);
        const bool en = QLatin1String(language) == QLatin1String("en");
        struct Want {
            const char *control;
            int index;
            const char *en, *fr;
        } wants[] = {
            {"cvhtml", -1, "Background", "Fond"},
            {"CvTitleColor", -1, "Title color", "Couleur du titre"},
            {"EditFieldStringPrevious", -1, "Previous links text", nullptr},
            {"BevelEditStringPrevious", -1, "Previous links text …", nullptr},
            {"BevelSelectBackup", -1, nullptr, nullptr},
            {"BevelSaveSettings", -1, "Save the settings template", nullptr},
            {"EditCopyright", -1, "Copyright to insert", nullptr},
            // A pop-up is heard by its name, not by its shown row.
            {"PopupSettings", -1, "Settings template", "Modèle de réglages"},
            {"PopColumns", -1, "Number of columns", "Nombre de colonnes"},
            {"DimensionArrows", -1, "Text size", "Taille du texte"},
        };
        for (const Want &want : wants) {
            const QString spoken = Spoken(*w, QString::fromLatin1(want.control), want.index);
            SCOPED_TRACE(std::string(want.control) + " in " + language);
            EXPECT_FALSE(spoken.trimmed().isEmpty());
            EXPECT_FALSE(spoken.startsWith(QLatin1String("..."))) << spoken.toStdString();
            const char *text = en ? want.en : want.fr;
            if (text) {
                EXPECT_EQ(spoken, QString::fromUtf8(text));
            }
        }
        // Its row is its value.
        auto *columns = w->Get<PopupMenu>(QStringLiteral("PopColumns"));
        columns->SetListIndex(4);
        if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(columns->Widget())) {
            EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("5"));
        }
        QStringList silent;
        for (int i = 0; i < w->ControlCount(); ++i) {
            QWidget *widget = w->Control(i)->Widget();
            if (!widget || !(widget->focusPolicy() & Qt::TabFocus))
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
            if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
                silent << widget->objectName();
        }
        EXPECT_TRUE(silent.isEmpty())
            << "Tab reaches these unnamed: " << silent.join(' ').toStdString();
        w->Close(true);
    }
}

} // namespace

namespace {

// Every control a user can work in the drawer, the viewer, its sheets, the
// magnifier, the HTML preview and the movie dialog has a name a screen
// reader says, in both languages.
class ControlNames : public FormWindows::Fixture {};

TEST_P(ControlNames, EveryOperableControlIsNamed) {
    for (const char *language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        Ref<Window> w = Open(GetParam(), QString::fromLatin1(language));
        ASSERT_TRUE(w);
        EXPECT_TRUE(TestSupport::EveryControlIsNamed(*w));
        w->Close(true);
    }
}

std::vector<Case> NamedWindows() {
    std::vector<Case> cases;
    for (const Case &c : FormWindows::All())
        for (const char *name : {"Drawer", "Viewer", "Magnifier", "SizeSheet", "CanvasSheet",
                                 "ContrastSheet", "Preview", "CompressionDialog"})
            if (QLatin1String(c.name) == QLatin1String(name))
                cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Windows, ControlNames, ::testing::ValuesIn(NamedWindows()),
                         TestSupport::NameOfCase());

} // namespace
