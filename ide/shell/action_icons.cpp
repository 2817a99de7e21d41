// The drawn and standard icons of the tool-bar actions.
#include "action_icons.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include <functional>

#include "ui_mainwindow.h"

namespace {

// Gives the tool-bar actions their icons, some from the window's style and some painted here. The
// painted ones share one helper that prepares a transparent canvas and pen and passes the painter
// to a drawing function. The table pairs actions with icons, and the loop after it fills in only
// those that are still missing. The actions must exist by then, since their pointers are read from
// the form.
constexpr int iconSize = 22;
const QColor ink(40, 60, 110);

QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(iconSize, iconSize);
    // A new pixmap has undefined contents, so it must be filled before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is a default that the drawing function may replace, as sign() does.
    p.setPen(QPen(ink, 1.6));
    draw(p);
    return QIcon(pixmap);
}

// A short sign in a rounded frame, for views that have no picture of their own.
QIcon sign(const QString &text, const QColor &colour)
{
    // Capturing by reference is enough, because drawn() runs the function before it returns.
    return drawn([&](QPainter &p) {
        p.setBrush(colour.lighter(170));
        p.setPen(QPen(colour, 1.4));
        // The frame runs from 1.5 to 20.5 on the 22-pixel canvas, so half the 1.4-wide pen on its
        // outer side still fits.
        p.drawRoundedRect(QRectF(1.5, 1.5, iconSize - 3, iconSize - 3), 4, 4);
        QFont f = p.font();
        f.setBold(true);
        // "P" is set at 13 pixels; longer signs such as "I/O" get 9 to fit the frame.
        f.setPixelSize(text.size() > 1 ? 9 : 13);
        p.setFont(f);
        p.setPen(colour.darker(160));
        p.drawText(QRect(0, 0, iconSize, iconSize), Qt::AlignCenter, text);
    });
}

QIcon scissors()
{
    return drawn([](QPainter &p) {
        // The blades cross at x 11, the middle of the canvas, and each ends near the ring on the
        // opposite side.
        p.drawLine(QPointF(6, 3), QPointF(15, 15));
        p.drawLine(QPointF(16, 3), QPointF(7, 15));
        p.drawEllipse(QPointF(6, 17), 3, 3);
        p.drawEllipse(QPointF(16, 17), 3, 3);
    });
}

QIcon pages()
{
    return drawn([](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 3.5, 10, 13));
        // Painted second with a white brush, this sheet covers the corner of the first and so lies
        // in front.
        p.drawRect(QRectF(8.5, 6.5, 10, 13));
    });
}

QIcon clipboard()
{
    return drawn([](QPainter &p) {
        p.setBrush(QColor(230, 210, 160));
        p.drawRoundedRect(QRectF(4.5, 4.5, 13, 15), 2, 2);
        // The clip comes after the board, so its white fill hides the board's top edge behind it.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 2.5, 6, 4));
    });
}

}  // namespace

void setToolBarIcons(Ui::MainWindow *ui, const QWidget *window)
{
    const QStyle *style = window->style();
    const struct {
        QAction *action;
        QIcon icon;
    } icons[] = {
        {ui->m_actionNew, style->standardIcon(QStyle::SP_FileDialogNewFolder)},
        {ui->m_actionLoad, style->standardIcon(QStyle::SP_DialogOpenButton)},
        {ui->m_actionSave, style->standardIcon(QStyle::SP_DialogCloseButton)},
        {ui->m_actionOpenST, style->standardIcon(QStyle::SP_FileIcon)},
        {ui->m_actionSaveST, style->standardIcon(QStyle::SP_DialogSaveButton)},
        {ui->m_actionSaveSTas, style->standardIcon(QStyle::SP_DriveFDIcon)},
        {ui->m_actionCut, scissors()},
        {ui->m_actionCopy, pages()},
        {ui->m_actionPaste, clipboard()},
        {ui->m_actionUndo, style->standardIcon(QStyle::SP_ArrowBack)},
        {ui->m_actionRedo, style->standardIcon(QStyle::SP_ArrowForward)},
        {ui->m_actionHelp, style->standardIcon(QStyle::SP_DialogHelpButton)},
        {ui->m_actionAbout, style->standardIcon(QStyle::SP_MessageBoxInformation)},
        {ui->m_actionConfig, style->standardIcon(QStyle::SP_FileDialogDetailedView)},
        {ui->m_actionProzess_Ansicht, sign(QStringLiteral("P"), QColor(180, 40, 40))},
        {ui->m_actionProjektManager, sign(QStringLiteral("G"), QColor(40, 90, 160))},
        {ui->m_actionPinout, sign(QStringLiteral("I/O"), QColor(30, 120, 60))},
        {ui->m_actionNetworkInfo, sign(QStringLiteral("N"), QColor(120, 60, 150))},
        {ui->m_actionTorvaneNetInfo, sign(QStringLiteral("TN"), QColor(150, 100, 20))},
        {ui->m_actionBoolFunction, sign(QStringLiteral("&"), QColor(80, 80, 80))},
        {ui->m_actionShowLibContent, sign(QStringLiteral("Lib"), QColor(20, 110, 130))},
    };
    // An icon the action already has is kept, so a second call changes nothing.
    for (const auto &entry : icons)
        if (entry.action->icon().isNull())
            entry.action->setIcon(entry.icon);
}
