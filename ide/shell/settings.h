// The settings dialog of the output window: the diagnostic (detail) mode of the tool runs.
#pragma once

#include <QDialog>

namespace Ui {
class Dialog;
}
class mywindow;

class Settings : public QDialog {
    Q_OBJECT
public:
    // Shows the window's detail mode; OK hands the choice back to it.
    explicit Settings(mywindow *main);
    ~Settings() override;

public slots:
    void accept() override;
    void reject() override;

private:
    Ui::Dialog *ui;
    mywindow *m_main;
};
