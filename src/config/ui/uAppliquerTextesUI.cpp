// Patch texts onto widgets.
#include "config/ui/uAppliquerTextesUI.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>

#include "config/ui/uTexteUI.h"

namespace {
// The children of a window by object name, the first of each name in the order findChild
// searches (a level's own children, then each child's subtree): a search per text went over
// every object of the window again, hundreds of times for the main window.
struct rEnfantsNommes {
    QHash<QString, QAction *> Actions;
    QHash<QString, QWidget *> Widgets;

    // Records this level's named children before descending into any of them and keeps only the
    // first object seen for each name, so a lookup matches what findChild on the window returns.
    // Unnamed objects are not indexed, but their children still are.
    void Indexer(const QObject *parent)
    {
        const QObjectList &enfants = parent->children();
        for (QObject *o : enfants) {
            const QString nom = o->objectName();
            if (nom.isEmpty())
                continue;
            // QAction is not a QWidget, so actions and widgets live in separate maps; a named
            // object of neither kind is left out of both.
            if (auto *a = qobject_cast<QAction *>(o)) {
                if (!Actions.contains(nom))
                    Actions.insert(nom, a);
            } else if (auto *w = qobject_cast<QWidget *>(o)) {
                if (!Widgets.contains(nom))
                    Widgets.insert(nom, w);
            }
        }
        for (QObject *o : enfants)
            Indexer(o);
    }
};
void Suivre(const QWidget &fenetre, const rPositionTexte &p, bool trouve)
{
    // Nothing is reported unless a follower has been assigned through SuiviTextesFenetres.
    if (const FnSuiviTexte &fn = SuiviTextesFenetres())
        fn(fenetre, p, trouve);
}
} // namespace

FnSuiviTexte &SuiviTextesFenetres()
{
    // There is one follower for the whole program, empty until something assigns it through the
    // returned reference.
    static FnSuiviTexte fn;
    return fn;
}

int AppliquerTextesFenetre(QWidget *fenetre, const std::vector<rPositionTexte> &positions,
                           bool dialogue)
{
    if (!fenetre)
        return 0;
    // The index is built once, before any text is applied, so every position is looked up in the
    // same snapshot of the window's children.
    rEnfantsNommes enfants;
    enfants.Indexer(fenetre);
    return AppliquerTextes(
        PatchCourant(), positions, dialogue,
        [fenetre, &enfants](const rPositionTexte &p, const std::string &t) {
            if (p.Genre == eGenreTexte::ParLigne) {
                Suivre(*fenetre, p, true); // the window reads it itself: no control to find
                return;
            }
            const QString texte = VersQt(t);
            const QString nom = QString::fromLatin1(p.Nom);
            if (nom.isEmpty() || nom == QLatin1String("Caption")) {
                fenetre->setWindowTitle(texte);
                Suivre(*fenetre, p, true);
                return;
            }
            // Actions are tried before widgets, so when an action and a widget share a name, the
            // action takes the text and the widget is left alone.
            if (QAction *a = enfants.Actions.value(nom)) {
                Suivre(*fenetre, p, true);
                if (p.Genre == eGenreTexte::Bulle) {
                    a->setToolTip(texte);
                    a->setStatusTip(texte);
                } else {
                    a->setText(texte);
                }
                return;
            }
            QWidget *w = enfants.Widgets.value(nom);
            // An existing widget is reported as found even when its class matches none of the
            // branches below and it receives no text.
            Suivre(*fenetre, p, w != nullptr);
            if (!w)
                return;
            if (p.Genre == eGenreTexte::Bulle) {
                w->setToolTip(texte);
                w->setStatusTip(texte);
            } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                b->setText(texte);
            } else if (auto *l = qobject_cast<QLabel *>(w)) {
                l->setText(texte);
            } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
                g->setTitle(texte);
            } else if (auto *m = qobject_cast<QMenu *>(w)) {
                m->setTitle(texte);
            }
        });
}
