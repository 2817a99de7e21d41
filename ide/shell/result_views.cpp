// The result views: the network-variable table of the controller shown, and the dock that
// holds it. The I/O and network-information views are filled by the compile step.
#include <QTableWidget>

#include "kdevice.h"
#include "mywindow.h"
#include "ui_mainwindow.h"

namespace {

// "name\n  (senders)": every controller that sends a variable of that name, in project order,
// "--LOOP--" for the controller itself.
QString inputCell(const NetVar &in, const KDevice *shown, const QList<KDevice *> &devices)
{
    QString senders;
    for (const KDevice *dev : devices)
        for (const auto &out : dev->outputs)
            if (out->name == in.name)
                senders += dev == shown ? QStringLiteral("--LOOP--, ") : dev->name() + ", ";
    if (senders.isEmpty())
        senders = mywindow::tr("-keine Quelle-");
    else
        senders.chop(2);
    return in.name + "\n  (" + senders + ")";
}

QString outputCell(const NetVar &out)
{
    QString cell = out.name + " (" + out.type;
    if (!out.type.contains(QStringLiteral("BOOL")))
        cell += ":" + QString::number(out.width);
    return cell + ")";
}

}  // namespace

void mywindow::updateTorvaneNetvarInfo(KDevice *dev)
{
    QTableWidget *table = ui->tW_TorvaneNetvars;
    table->clearContents();
    table->setRowCount(0);
    if (!dev) {
        ui->dW_TorvaneNet->setWindowTitle(QStringLiteral("TorvaneNet Info"));
        return;
    }
    for (KDevice *d : std::as_const(m_devices))
        d->parse();
    table->setRowCount(int(std::max(dev->inputs.size(), dev->outputs.size())));
    for (int row = 0; row < int(dev->inputs.size()); ++row)
        table->setItem(row, 0, new QTableWidgetItem(inputCell(*dev->inputs[row], dev, m_devices)));
    for (int row = 0; row < int(dev->outputs.size()); ++row)
        table->setItem(row, 1, new QTableWidgetItem(outputCell(*dev->outputs[row])));
    table->resizeRowsToContents();
}

void mywindow::showNetVariablesSlot()
{
    updateTorvaneNetvarInfo(findSelectedDev());
    ui->dW_TorvaneNet->setVisible(true);
    ui->dW_TorvaneNet->show();
    ui->dW_TorvaneNet->raise();
}
