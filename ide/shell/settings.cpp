// The settings dialog: the check box shows the detail mode; OK sets it, Cancel leaves it.
#include "settings.h"

#include "mywindow.h"
#include "ui_settings.h"

Settings::Settings(mywindow *main) : QDialog(main), ui(new Ui::Dialog), m_main(main)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->cB_diagnose->setChecked(m_main->outputDetail() == 1);
}

Settings::~Settings() { delete ui; }

void Settings::accept()
{
    m_main->setOutputDetail(ui->cB_diagnose->isChecked() ? 1 : 0);
    QDialog::accept();
}

void Settings::reject() { QDialog::reject(); }
