#pragma once

#include <QDialog>

// The About box of the help menu: fixed text, one OK button.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent);

private:
    void setupUi();
};
