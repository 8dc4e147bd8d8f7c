/*
 * Shows a score in a widget with a vertical and a horizontal scroll bar, drawn either as wrapped
 * lines of measures (vertical scrolling) or as one long row per track (horizontal scrolling).
 * Edits and scrolling go through Dessiner, which pushes the scroll state into the bars and asks Qt
 * for a repaint; the paint event then calls Peindre, which composes each needed row in a single
 * row buffer and copies it to the widget. Clicks move the score's cursor and refresh the view. A
 * process-wide freeze count, held by cGelVues objects, skips painting in every view until the last
 * freeze ends.
 */
#include "display/ui/uVuePartition.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <vector>

namespace {
// Number of live cGelVues objects; painting is skipped while it is above zero.
int Gel = 0;
// Every constructed view, so that the end of a freeze can reach them all; views remove themselves
// in their destructor.
std::vector<TVuePartition *> &Vues()
{
    static std::vector<TVuePartition *> v;
    return v;
}
} // namespace

TVuePartition::TVuePartition(cPartition *partition, const TParamEcran *param, QWidget *parent)
    : QWidget(parent), Affichage(partition, param), PaintBox_Partition(new QWidget(this)),
      ScrollBar_TablatureV(new QScrollBar(Qt::Vertical, this)),
      ScrollBar_TablatureH(new QScrollBar(Qt::Horizontal, this))
{
    Vues().push_back(this);
    setObjectName("PaintBox_PartitionCadre");
    PaintBox_Partition->setObjectName("PaintBox_Partition");
    ScrollBar_TablatureV->setObjectName("ScrollBar_TablatureV");
    ScrollBar_TablatureH->setObjectName("ScrollBar_TablatureH");
    PaintBox_Partition->setAttribute(Qt::WA_OpaquePaintEvent);
    PaintBox_Partition->setMinimumSize(100, 60);
    PaintBox_Partition->installEventFilter(this);
    auto *grille = new QGridLayout(this);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setSpacing(0);
    grille->addWidget(PaintBox_Partition, 0, 0);
    grille->addWidget(ScrollBar_TablatureV, 0, 1);
    grille->addWidget(ScrollBar_TablatureH, 1, 0);
    // Starts disabled; AppliquerBarres enables it only in horizontal scrolling mode.
    ScrollBar_TablatureH->setEnabled(false);

    connect(ScrollBar_TablatureV, &QScrollBar::valueChanged, this, [this](int v) {
        // Synchronisation is set while AppliquerBarres writes values into the bars, so these
        // writes do not feed back as user scrolling.
        if (Synchronisation)
            return;
        Affichage.BarreV.Position = v;
        Affichage.ToutRedessiner = true;
        Dessiner();
    });
    // While the thumb is dragged, repaint at most every 300 ms.
    Timer_RefreshAffScrollingH.setInterval(300);
    connect(&Timer_RefreshAffScrollingH, &QTimer::timeout, this, [this] {
        if (ScrollBar_TablatureH->value() != Affichage.PositionHAffichee) {
            Affichage.BarreH.Position = ScrollBar_TablatureH->value();
            Dessiner();
        }
        // Recorded even when nothing changed, so the next tick and the valueChanged handler
        // compare against what is actually shown.
        Affichage.PositionHAffichee = ScrollBar_TablatureH->value();
    });
    connect(ScrollBar_TablatureH, &QScrollBar::sliderPressed, this, [this] {
        if (!Timer_RefreshAffScrollingH.isActive())
            Timer_RefreshAffScrollingH.start();
    });
    connect(ScrollBar_TablatureH, &QScrollBar::sliderReleased, this, [this] {
        Timer_RefreshAffScrollingH.stop();
        Affichage.BarreH.Position = ScrollBar_TablatureH->value();
        Dessiner();
        Affichage.PositionHAffichee = ScrollBar_TablatureH->value();
    });
    connect(ScrollBar_TablatureH, &QScrollBar::valueChanged, this, [this](int v) {
        // While the thumb is held, the timer does the repainting; the release handler draws the
        // final position.
        if (Synchronisation || ScrollBar_TablatureH->isSliderDown())
            return;
        if (v != Affichage.PositionHAffichee) {
            Affichage.BarreH.Position = v;
            Dessiner();
        }
        Affichage.PositionHAffichee = v;
    });
}

cDessinPartition &TVuePartition::Dessin()
{
    // Built on first use and rebuilt after AppliquerPolices drops it, so fonts are read again.
    if (!Peintre)
        Peintre = std::make_unique<cDessinPartition>(Affichage, Options);
    return *Peintre;
}

void TVuePartition::AppliquerPolices()
{
    Peintre.reset();
    ActualiserTout();
}

void TVuePartition::TaillerVue()
{
    // Kept at least 1 so later divisions and image sizes never see zero.
    Affichage.LargeurVue = std::max(1, PaintBox_Partition->width());
    Affichage.HauteurVue = std::max(1, PaintBox_Partition->height());
}

void TVuePartition::AppliquerBarres()
{
    Synchronisation = true;
    const cAffichage &a = Affichage;
    ScrollBar_TablatureV->setRange(0, a.BarreV.Maximum);
    // Qt page steps must be positive, hence the floor of 1.
    ScrollBar_TablatureV->setPageStep(std::max(1, a.BarreV.GrandPas));
    ScrollBar_TablatureV->setValue(a.BarreV.Position);
    ScrollBar_TablatureV->setEnabled(a.BarreV.Active);
    // In vertical mode the horizontal bar is pinned to 0 and disabled.
    if (a.DefilementVertical) {
        ScrollBar_TablatureH->setRange(0, 0);
        ScrollBar_TablatureH->setValue(0);
        ScrollBar_TablatureH->setEnabled(false);
    } else {
        ScrollBar_TablatureH->setRange(0, a.BarreH.Maximum);
        ScrollBar_TablatureH->setPageStep(std::max(1, a.BarreH.GrandPas));
        ScrollBar_TablatureH->setSingleStep(20);
        ScrollBar_TablatureH->setValue(a.BarreH.Position);
        ScrollBar_TablatureH->setEnabled(a.BarreH.Active);
    }
    Synchronisation = false;
}

void TVuePartition::ActualiserTout()
{
    TaillerVue();
    Affichage.CompterPistesVisibles();
    Affichage.ActualiserPiste();
    if (!Affichage.DefilementVertical)
        Affichage.SuivreCurseurHorizontal();
    Affichage.ToutRedessiner = true;
    Dessiner();
}

void TVuePartition::ActualiserMesure(cMesurePiste *mp)
{
    TaillerVue();
    Affichage.ActualiserMesure(mp);
    Affichage.NumMesureCurseurAffichee = Affichage.Partition->Curseur.NumMesure;
    Dessiner();
}

void TVuePartition::Dessiner()
{
    cPartition *p = Affichage.Partition;
    // Nothing is drawn for a score being destroyed or without measures.
    if (!p || p->EnDestruction || !p->PremiereMesure)
        return;
    TaillerVue();
    AppliquerBarres();
    emit BarreEtatChangee(Affichage.ActualiserBarreEtat());
    if (Affichage.DefilementVertical) {
        // Only the lines marked for redrawing (or everything) are invalidated, see LignesSales.
        PaintBox_Partition->update(LignesSales());
    } else {
        cMesure *premiere = nullptr, *fin = nullptr;
        MesuresVisiblesH(premiere, fin);
        for (cMesure *m = premiere; m && m != fin; m = m->Suivante)
            m->Etirement = 1;
        PaintBox_Partition->update();
    }
}

cGelVues::cGelVues() { ++Gel; }

cGelVues::~cGelVues()
{
    // Only the outermost freeze, when the count drops back to 0, releases the views.
    if (--Gel == 0)
        for (TVuePartition *v : Vues())
            v->Degeler();
}

void TVuePartition::Degeler()
{
    // Repaints only views whose paint event was skipped during the freeze.
    if (RepeindreApresGel) {
        RepeindreApresGel = false;
        PaintBox_Partition->update();
    }
}

// Unregisters so a later freeze end never calls into a destroyed view.
TVuePartition::~TVuePartition() { std::erase(Vues(), this); }

QRegion TVuePartition::LignesSales()
{
    cAffichage &a = Affichage;
    const int R = a.HauteurRangee();
    const int r = a.RangeesParLigne();
    const QRect tout(0, 0, a.LargeurVue + 1, a.HauteurVue + 1);
    QRegion sale;
    int basDerniere = 0;
    // Walks the lines: each line is the run of consecutive measures sharing the same Ligne. Every
    // measure's ARedessiner flag is cleared, even on lines outside the view.
    for (cMesure *m = a.Partition->PremiereMesure; m;) {
        cMesure *fin = m;
        bool marquee = false;
        while (fin && fin->Ligne == m->Ligne) {
            marquee = marquee || fin->ARedessiner;
            fin->ARedessiner = false;
            fin = fin->Suivante;
        }
        // Top of the line in view pixels; e.g. Y 500, position 3, row height 100 gives 200, and
        // with 2 rows per line it spans 200 to 400.
        const int t = m->Y - a.BarreV.Position * R;
        basDerniere = t + R * r;
        // The extra pixel covers the line's bottom edge.
        if (marquee && t <= a.HauteurVue && t + R * r > 0)
            sale += QRect(0, t, tout.width(), R * r + 1);
        m = fin;
    }
    // Space left below the last line is also invalidated so it gets cleared; ToutRedessiner
    // instead takes the whole view.
    if (a.ToutRedessiner || basDerniere < a.HauteurVue)
        sale = a.ToutRedessiner ? QRegion(tout) : sale + QRect(0, basDerniere, tout.width(),
                                                               tout.height() - basDerniere);
    a.ToutRedessiner = false;
    return sale & tout;
}

void TVuePartition::MesuresVisiblesH(cMesure *&premiere, cMesure *&fin) const
{
    const cAffichage &a = Affichage;
    const int P = a.BarreH.Position;
    premiere = a.Partition->PremiereMesure;
    // Skips measures lying well left of the scroll position, keeping one natural width of margin;
    // never moves past the last measure.
    while (premiere && premiere->X + 2 * premiere->LargeurNaturelle < P && premiere->Suivante)
        premiere = premiere->Suivante;
    fin = premiere;
    // fin stops at the first measure starting at or beyond the right edge, then one more is taken
    // so the range, which excludes fin, still includes it. A null fin means up to the last
    // measure.
    while (fin && fin->X - P < a.LargeurVue)
        fin = fin->Suivante;
    if (fin)
        fin = fin->Suivante;
}

QImage &TVuePartition::Tampon()
{
    const cAffichage &a = Affichage;
    const int h = a.Param->EspPortees + 44;
    // The buffer is reallocated only when the view width or staff spacing changes.
    if (TamponLigne.width() != a.LargeurVue + 1 || TamponLigne.height() != h)
        TamponLigne = QImage(a.LargeurVue + 1, h, QImage::Format_RGB32);
    return TamponLigne;
}

// Rows are composed one at a time in the row buffer and copied into the widget's own backing
// store: no second full-size image is kept, and only the rows of the repainted region are drawn.
void TVuePartition::Peindre(QPainter &g, const QRect &zone)
{
    cAffichage &a = Affichage;
    cPartition &p = *a.Partition;
    const TParamEcran &prm = *a.Param;
    const int R = a.HauteurRangee();
    const int W = a.LargeurVue + 1;
    QImage &tampon = Tampon();
    cDessinPartition &dessin = Dessin();
    int bas = 0; // below the last row drawn or passed
    auto rangee = [&](cMesure *de, cMesure *a_, cPiste &piste, int haut, int decalage) {
        // Rows outside the repainted zone are neither composed nor copied.
        if (QRect(0, haut, W, R + 1).intersects(zone)) {
            dessin.DessinerRangee(tampon, de, a_, piste, decalage);
            g.drawImage(0, haut, tampon);
        }
    };
    auto montree = [&](const cPiste &piste) {
        // Multitrack view shows the visible tracks; otherwise only the cursor's track.
        return a.VueMultipiste ? piste.Visible : piste.Index == p.Curseur.NumPiste;
    };
    if (a.DefilementVertical) {
        const int r = a.RangeesParLigne();
        for (cMesure *m = p.PremiereMesure; m;) {
            cMesure *fin = m;
            while (fin && fin->Ligne == m->Ligne)
                fin = fin->Suivante;
            const int t = m->Y - a.BarreV.Position * R;
            bas = t + R * r;
            if (t <= zone.bottom() && bas >= zone.top()) {
                int rang = 0;
                for (cPiste *piste = p.PremierePiste; piste; piste = piste->Suivante) {
                    if (!montree(*piste))
                        continue;
                    // In multitrack view the tracks of a line stack one row apart; otherwise the
                    // single shown track takes the line's top.
                    const int haut = t + (a.VueMultipiste ? rang * R : 0);
                    ++rang;
                    // Tracks below the view's bottom are not drawn.
                    if (haut > a.HauteurVue)
                        break;
                    rangee(m, fin, *piste, haut, 0);
                }
            }
            m = fin;
        }
        // bas holds the bottom of the last line; one is added so the background fill starts below
        // it.
        ++bas;
    } else {
        cMesure *premiere = nullptr, *fin = nullptr;
        MesuresVisiblesH(premiere, fin);
        int t = -a.BarreV.Position * R;
        for (cPiste *piste = p.PremierePiste; piste; piste = piste->Suivante) {
            if (!montree(*piste))
                continue;
            if (t + R >= 0 && t <= a.HauteurVue)
                rangee(premiere, fin, *piste, t, -a.BarreH.Position);
            t += R;
        }
        bas = t + 1;
    }
    // Whatever lies below the drawn rows is filled with the background colour.
    const QRect fond = QRect(0, bas, W, a.HauteurVue + 1 - bas) & zone;
    if (!fond.isEmpty())
        g.fillRect(fond, CouleurQt(prm.ColBackG));
}

void TVuePartition::Cliquer(int x, int y)
{
    emit FocusDemande();
    cPartition &p = *Affichage.Partition;
    const rClic c = Affichage.CliquerPartition(x, y);
    // Track number 0 means the click hit no track; the cursor stays put.
    if (c.NumPiste == 0)
        return;
    const bool changePiste = c.NumPiste != p.Curseur.NumPiste;
    // A click on a real beat first drops the empty placeholder the cursor stands on.
    cMesurePiste *ancienne = p.Curseur.MesurePiste;
    cAccord *place = p.Curseur.Accord;
    cMesurePiste *cible = p.MesurePisteDe(c.NumMesure, c.NumPiste);
    cAccord *clique = cible ? cible->Accords(c.NumTemps) : nullptr;
    // The empty placeholder is removed only when the clicked chord is a real one, the placeholder
    // is not its measure's first chord, and it is not the clicked chord itself.
    if (clique && clique->Etat != 0 && place && place->Etat == 0 && place != ancienne->PremierAccord &&
        place != clique) {
        ancienne->SupprimerAccord(place);
        ancienne->CalculerDuree();
    }
    rPosition pos;
    pos.NumPiste = c.NumPiste;
    pos.NumMesure = c.NumMesure;
    // The beat comes from the clicked chord's own Index, read after any removal above, when such a
    // chord exists.
    pos.NumTemps = clique ? clique->Index : c.NumTemps;
    pos.NumCorde = c.NumCorde;
    p.AttenteChiffre = false;
    p.EffacerSelection();
    p.PlacerCurseur(pos);
    // A new track needs a full layout refresh; within the same track only the cursor's measure is
    // recomputed.
    if (changePiste)
        ActualiserTout();
    else
        ActualiserMesure(p.Curseur.MesurePiste);
    emit CurseurDeplace();
}

bool TVuePartition::eventFilter(QObject *o, QEvent *e)
{
    if (o != PaintBox_Partition)
        return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::Paint: {
        cPartition *p = Affichage.Partition;
        // The paint is consumed without drawing; RepeindreApresGel is set only when a freeze
        // caused the skip, so Degeler repaints later.
        if (Gel > 0 || !p || p->EnDestruction || !p->PremiereMesure) {
            // The backing store keeps what was shown; draw the score once it holds together.
            RepeindreApresGel = RepeindreApresGel || Gel > 0;
            return true;
        }
        TaillerVue();
        QPainter g(PaintBox_Partition);
        Peindre(g, static_cast<QPaintEvent *>(e)->rect());
        return true;
    }
    case QEvent::Resize:
        // Returns false so Qt still handles the resize itself.
        if (PaintBox_Partition->height() > 0)
            ActualiserTout();
        return false;
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(e);
        Cliquer(static_cast<int>(me->position().x()), static_cast<int>(me->position().y()));
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // The first press already moved the cursor onto the beat.
        auto *me = static_cast<QMouseEvent *>(e);
        // Only the left button's double click is forwarded.
        if (me->button() == Qt::LeftButton)
            emit DoubleClic();
        return true;
    }
    case QEvent::Wheel: {
        auto *we = static_cast<QWheelEvent *>(e);
        // One row per wheel event: scrolling down (negative delta) moves one row down. The bar's
        // valueChanged handler then redraws.
        const int pas = we->angleDelta().y() < 0 ? 1 : -1;
        ScrollBar_TablatureV->setValue(ScrollBar_TablatureV->value() + pas);
        return true;
    }
    default:
        return QWidget::eventFilter(o, e);
    }
}

void TVuePartition::ChoisirMultipiste(bool multipiste)
{
    Affichage.VueMultipiste = multipiste;
    // Turning a view off must not hide the track the cursor is on.
    if (cPiste *t = Affichage.Partition->PisteNumero(Affichage.Partition->Curseur.NumPiste))
        t->Visible = true; // the cursor's track is always shown
    ActualiserTout();
}

void TVuePartition::ChoisirDefilementVertical(bool vertical)
{
    Affichage.DefilementVertical = vertical;
    if (vertical)
        Affichage.BarreH = rBarreDefilement{};
    ActualiserTout();
}

void TVuePartition::ChoisirEspacementRegulier(bool regulier)
{
    Affichage.EspacementRegulier = regulier;
    // Only the cursor's measure is recomputed for the new spacing.
    ActualiserMesure(Affichage.Partition->Curseur.MesurePiste);
}

void TVuePartition::ChoisirProportionsStrictes(bool strictes)
{
    Affichage.ProportionsStrictes = strictes;
    ActualiserTout();
}
