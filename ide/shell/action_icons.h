// Icons for the actions of the tool bars that the form leaves without one, so that the tool
// bars show compact buttons (the texts stay as tool tips and in the menus).
#pragma once

namespace Ui {
class MainWindow;
}
class QWidget;

void setToolBarIcons(Ui::MainWindow *ui, const QWidget *window);
