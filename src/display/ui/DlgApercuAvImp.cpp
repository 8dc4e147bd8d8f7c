/*
 * A print preview dialog that draws one page of a track's printed layout into an image at the
 * current zoom and shows it, with a shadow, inside a scroll area. Every page or zoom command
 * changes NumPage or Z and calls Redessiner. Redessiner builds a cRenduImpression from the current
 * print settings, lays the pages out on the session printer's paper, brings the page number back
 * into range and paints that page. Afficher then hands the image to the label and updates the page
 * counter and buttons. The zoom carries over between openings through DernierZoom, and dragging on
 * the image or the PageUp/PageDown/Home/End keys scroll the area.
 */
#include "display/ui/DlgApercuAvImp.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "config/uConfig.h"
#include "config/uPatch.h"
#include "config/uTextesFenetres.h"
#include "config/ui/uAppliquerTextesUI.h"
#include "display/ui/DlgImprimer.h"
#include "display/ui/uRenduImpression.h"
#include "model/uPartition.h"

namespace {
// Zoom bounds and the factor one zoom step multiplies or divides Z by; from 1, one step in gives
// 1.3, while from 1.9 it would give 2.47 and is held at 2.
constexpr double ZoomMax = 2, ZoomMin = 0.15, PasZoom = 1.3;
// True until the first preview of the run has fitted the page width in showEvent; windows opened
// later keep the saved zoom instead.
bool PremiereOuverture = true;
} // namespace

// Zoom shared by every preview window of the run: the constructor reads it and the destructor
// stores the window's final zoom back into it.
double &TFApercuAvImp::DernierZoom()
{
    static double z = 1;
    return z;
}

TFApercuAvImp::TFApercuAvImp(const cPartition &p, const cPiste &piste, QWidget *parent)
    : QDialog(parent), Partition(p), Piste(piste)
{
    setObjectName("TFApercuAvImp");
    setWindowTitle("Print Preview");
    // Toolbar buttons never become default and never take focus, so Enter does not trigger one and
    // the keys reach keyPressEvent.
    auto bouton = [this](const char *nom, const QString &texte, auto fn) {
        auto *b = new QPushButton(texte, this);
        b->setObjectName(nom);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, fn);
        return b;
    };
    BT_PagePrec = bouton("BT_PagePrec", "<", [this] { PagePrecedente(); });
    BT_Page_Suiv = bouton("BT_PageSuiv", ">", [this] { PageSuivante(); });
    Lib_Page = new QLabel(this);
    Lib_Page->setObjectName("Lib_Page");
    Lib_Page->setMinimumWidth(60);
    Lib_Page->setAlignment(Qt::AlignCenter);
    auto *zoomPlus = bouton("BT_ZoomIn", "+", [this] { ZoomPlus(); });
    auto *zoomMoins = bouton("BT_ZoomOut", "-", [this] { ZoomMoins(); });
    auto *largeur = bouton("BT_PageWidth", "<->", [this] { LargeurPage(); });
    auto *pleine = bouton("BT_FullScreen", "[ ]", [this] { PleinePage(); });
    // After the print callback the page is drawn again, because Redessiner reads the paper size
    // and the settings anew from the session printer and Config.
    auto *imprimer = bouton("BT_Imprimer", "Print", [this] {
        if (Imprimer)
            Imprimer(this);
        Redessiner();
    });
    auto *pref = bouton("BT_Preferences", "P&ref.", [this] { Preferences(); });
    auto *aide = bouton("BT_Aide", "?", [this] {
        if (Aide)
            Aide(this);
    });
    // Close accepts rather than rejects the dialog.
    auto *fermer = bouton("Close", "Close", [this] { accept(); });
    for (QPushButton *b : {zoomPlus, zoomMoins, largeur, pleine})
        b->setFixedWidth(40);
    // The four zoom buttons share one hint, which the patch gives to their group.
    auto *zoom = new QWidget(this);
    zoom->setObjectName("BT_Zoom");
    auto *hz = new QHBoxLayout(zoom);
    hz->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {zoomPlus, zoomMoins, largeur, pleine}) {
        b->setParent(zoom);
        hz->addWidget(b);
    }
    auto *barre = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{BT_PagePrec, Lib_Page, BT_Page_Suiv, zoom,
                                                       imprimer, pref, aide})
        barre->addWidget(w);
    barre->addStretch(1);
    barre->addWidget(fermer);

    Zone = new QScrollArea(this);
    Zone->setObjectName("ScrollBox");
    Zone->setAlignment(Qt::AlignCenter);
    Zone->setBackgroundRole(QPalette::Dark);
    Zone->setFocusPolicy(Qt::NoFocus);
    // The label that holds the page pixmap; the event filter installed on it turns mouse press,
    // move and release into drag scrolling.
    Vue = new QLabel;
    Vue->setObjectName("Image");
    Vue->setCursor(Qt::OpenHandCursor);
    Vue->installEventFilter(this);
    Zone->setWidget(Vue);
    // The same commands in the window's menu.
    auto *menus = new QMenuBar(this);
    QMenu *menuPage = menus->addMenu(QStringLiteral("&Page"));
    // Each menu item clicks its button, so menu and toolbar run the same code. A disabled button
    // ignores click(), so the page menu items also do nothing at the first or last page.
    auto action = [this, menuPage](const char *nom, const QString &texte, QPushButton *b) {
        QAction *a = menuPage->addAction(texte);
        a->setObjectName(nom);
        connect(a, &QAction::triggered, b, &QPushButton::click);
    };
    action("MN_PagePrec", QStringLiteral("&Previous page"), BT_PagePrec);
    action("MN_PageSuiv", QStringLiteral("&Next page"), BT_Page_Suiv);
    menuPage->addSeparator();
    action("MN_ZoomIn", QStringLiteral("Zoom &in"), zoomPlus);
    action("MN_ZoomOut", QStringLiteral("Zoom &out"), zoomMoins);
    action("MN_PageWidth", QStringLiteral("Page &width"), largeur);
    action("MN_FullScreen", QStringLiteral("&Full page"), pleine);
    menuPage->addSeparator();
    action("MN_Imprimer", QStringLiteral("P&rint..."), imprimer);
    action("MN_Fermer", QStringLiteral("&Close"), fermer);
    auto *v = new QVBoxLayout(this);
    v->setMenuBar(menus);
    v->addLayout(barre);
    v->addWidget(Zone, 1);
    resize(900, 900);
    AppliquerTextesFenetre(this, PositionsDialogue({"DLG_PRW_000"}), true);
    // Raised while a preview exists and lowered again in the destructor.
    if (Config)
        Config->ApercuOuvert = true;
    Z = DernierZoom();
    // On the program's first opening ZoomInitialise stays false, so showEvent computes a fit-width
    // zoom; later openings keep the zoom restored from DernierZoom.
    ZoomInitialise = !PremiereOuverture;
}

TFApercuAvImp::~TFApercuAvImp()
{
    if (Config)
        Config->ApercuOuvert = false;
    DernierZoom() = Z;
}

// Size of the session printer's whole sheet in pixels at 96 dpi, i.e. the page size at zoom 1; for
// a 210 mm wide sheet, 210 × 96 / 25.4 ≈ 793.7.
QSizeF TFApercuAvImp::TaillePage1() const
{
    const QRectF papier = ImprimanteSession().pageLayout().fullRect(QPageLayout::Millimeter);
    return {papier.width() * 96 / 25.4, papier.height() * 96 / 25.4};
}

void TFApercuAvImp::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!ZoomInitialise) {
        // The first opening of the program fits the page's width.
        ZoomInitialise = true;
        PremiereOuverture = false;
        // The viewport has its real width only once shown, hence here rather than in the
        // constructor; a 820 px viewport and a 793.7 px page give (820 − 27) / 793.7 ≈ 0.999.
        Z = std::clamp((Zone->viewport()->width() - 27) / TaillePage1().width(), ZoomMin, ZoomMax);
    }
    Redessiner();
}

void TFApercuAvImp::Redessiner()
{
    const QSizeF t1 = TaillePage1();
    // Page size scaled by Z and rounded, with at least one pixel each way, so even the smallest
    // zoom never makes an empty image.
    const QSize taille(std::max(1, static_cast<int>(std::lround(t1.width() * Z))),
                       std::max(1, static_cast<int>(std::lround(t1.height() * Z))));
    // The dpi given to the renderer and stored in the image grow with Z, so a millimetre of paper
    // takes 96 × Z / 25.4 pixels; dots per metre are that dpi divided by 0.0254.
    const double dpi = 96 * Z;
    ImagePage = QImage(taille, QImage::Format_RGB32);
    ImagePage.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    ImagePage.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    ImagePage.fill(Qt::white);
    const QRectF papier = ImprimanteSession().pageLayout().fullRect(QPageLayout::Millimeter);
    // With no Config the default print zone is used and black blocks are off.
    const TZoneImpression z = Config ? Config->ParamImp : TZoneImpression();
    cRenduImpression rendu(Partition, Piste, z, Config && Config->BlackBlocks);
    rendu.Traduire = [](const std::string &c) { return Traduction(c); };
    // The layout uses the whole sheet in millimetres, the same size that Imprimer uses when
    // printing.
    rendu.MettreEnPage(papier.width(), papier.height());
    NbPages = rendu.NbPages();
    // Brings the shown page back into range when new settings give fewer pages; showing page 5 of
    // what is now 3 pages shows page 3.
    NumPage = std::clamp(NumPage, 1, NbPages);
    {
        // The painter lives in its own scope, so it has finished with the image before Afficher
        // uses it.
        QPainter g(&ImagePage);
        rendu.DessinerPage(g, NumPage, dpi);
    }
    Afficher();
}

void TFApercuAvImp::Afficher()
{
    // The page with a shadow two pixels off, right and below.
    QPixmap pm(ImagePage.width() + 4, ImagePage.height() + 4);
    pm.fill(Qt::transparent);
    {
        QPainter g(&pm);
        // The dark rectangle is 4 pixels right of and below the page. The page drawn over it at
        // the origin leaves only a right strip and a bottom strip of it visible, and the rest of
        // the pixmap stays transparent.
        g.fillRect(4, 4, ImagePage.width(), ImagePage.height(), QColor(64, 64, 64));
        g.drawImage(0, 0, ImagePage);
    }
    Vue->setPixmap(pm);
    // The label is 10 pixels larger than the pixmap, leaving a margin around the centred page
    // inside the scroll area.
    Vue->resize(pm.size() + QSize(10, 10));
    Vue->setAlignment(Qt::AlignCenter);
    Lib_Page->setText(QString::number(NumPage) + " / " + QString::number(NbPages));
    // A button is enabled only where a move is possible.
    BT_PagePrec->setEnabled(NumPage > 1);
    BT_Page_Suiv->setEnabled(NumPage < NbPages);
}

void TFApercuAvImp::PageSuivante()
{
    // When NbPages is 0 (set by Preferences before a redraw), the step is allowed and Redessiner
    // clamps the result.
    if (NbPages > 0 && NumPage >= NbPages)
        return;
    ++NumPage;
    Redessiner();
}

void TFApercuAvImp::PagePrecedente()
{
    if (NumPage <= 1)
        return;
    --NumPage;
    Redessiner();
}

void TFApercuAvImp::ZoomPlus()
{
    Z = std::min(Z * PasZoom, ZoomMax);
    Redessiner();
}

void TFApercuAvImp::ZoomMoins()
{
    Z = std::max(Z / PasZoom, ZoomMin);
    Redessiner();
}

void TFApercuAvImp::LargeurPage()
{
    // Fits the page width with 20 pixels to spare, kept within the zoom bounds.
    Z = std::clamp((Zone->viewport()->width() - 20) / TaillePage1().width(), ZoomMin, ZoomMax);
    Redessiner();
}

void TFApercuAvImp::PleinePage()
{
    const QSizeF t = TaillePage1();
    const QSize v = Zone->viewport()->size();
    // The smaller of the two ratios makes the whole page fit; a 800 × 600 viewport and a 794 ×
    // 1123 page give min(0.99, 0.52) = 0.52.
    Z = std::clamp(std::min((v.width() - 14) / t.width(), (v.height() - 14) / t.height()), ZoomMin,
                   ZoomMax);
    Redessiner();
}

void TFApercuAvImp::Preferences()
{
    // Opened from the preferences' own "Preview": going back closes this window rather than
    // opening the preferences a second time.
    if (Config && Config->PreferencesOuvertes) {
        accept();
        return;
    }
    // The callback's result decides the redraw: only when it returns true are the pages laid out
    // again.
    if (OuvrirPreferences && OuvrirPreferences(this)) {
        // New settings may change the number of pages.
        NbPages = 0;
        Redessiner();
    }
}

void TFApercuAvImp::Defiler(int dx, int dy)
{
    // QScrollArea scroll bars count in pixels and clamp any value set to their range, so the
    // deltas need no bounds here.
    QScrollBar *h = Zone->horizontalScrollBar();
    QScrollBar *v = Zone->verticalScrollBar();
    h->setValue(h->value() + dx);
    v->setValue(v->value() + dy);
}

void TFApercuAvImp::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageUp:
        // Each key moves the view by only 2 pixels, vertically for PageUp/PageDown and
        // horizontally for Home/End.
        Defiler(0, -2);
        return;
    case Qt::Key_PageDown:
        Defiler(0, 2);
        return;
    case Qt::Key_Home:
        Defiler(-2, 0);
        return;
    case Qt::Key_End:
        Defiler(2, 0);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool TFApercuAvImp::eventFilter(QObject *objet, QEvent *e)
{
    if (objet == Vue) {
        if (e->type() == QEvent::MouseButtonPress) {
            Glisser = true;
            // Global positions are used because the label moves under the mouse while the area
            // scrolls, so a local position would shift after every step.
            DepartGlisser = static_cast<QMouseEvent *>(e)->globalPosition().toPoint();
            Vue->setCursor(Qt::ClosedHandCursor);
            // The press is consumed, so the label does nothing else with it.
            return true;
        }
        if (e->type() == QEvent::MouseMove && Glisser) {
            const QPoint p = static_cast<QMouseEvent *>(e)->globalPosition().toPoint();
            // A mouse move of d scrolls by −d, so the page follows the hand; the reference point
            // then moves to the current position for the next step.
            Defiler(DepartGlisser.x() - p.x(), DepartGlisser.y() - p.y());
            DepartGlisser = p;
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            Glisser = false;
            Vue->setCursor(Qt::OpenHandCursor);
            return true;
        }
    }
    return QDialog::eventFilter(objet, e);
}
