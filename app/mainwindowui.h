#pragma once

// The main window's form: every child widget of the window, with its fixed place, size,
// font, range, preset and text. The two label canvases double as the templates of the
// exported label pictures, so their geometry here is the geometry of every saved image.
//
// The record only points at the widgets; each widget is owned by its parent and the whole
// tree by the window. Each field is named after its widget's object name, which is also
// what the window's on_<name>_<signal> slots are bound by.

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QSpinBox;
class QSplitter;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;
class QRWidget;
class FittingLabel;
struct LabelCanvases;

struct MainWindowUi
{
    QWidget *centralWidget;
    QVBoxLayout *verticalLayout;
    QSplitter *splitter_3;
    QSplitter *splitter_2;

    // Settings box.
    QGroupBox *group_set;
    QComboBox *combo_url;
    QLabel *label;
    QSpinBox *spin_start_value;
    QLabel *label_2;
    QSpinBox *spin_be;
    QLabel *label_3;
    QComboBox *combo_pin;
    QLabel *label_4;
    QSpinBox *spin_endpoints;
    QLabel *label_5;
    QSpinBox *spin_devs;
    QLabel *label_6;
    QCheckBox *check_dec;
    QCheckBox *check_num;
    QCheckBox *check_vmkj;
    QComboBox *combo_vmk;
    QLineEdit *edit_name;
    QLabel *label_7;
    QCheckBox *check_save_qr;
    QCheckBox *check_velmar_use;
    QPushButton *btn_font;
    QCheckBox *check_auto_size;
    QCheckBox *check_ff_data;
    QCheckBox *check_ff_qr;

    // Operations box.
    QGroupBox *group_gen;
    QPushButton *btn_start;
    QPushButton *btn_save;
    QPushButton *btn_clean;

    QSplitter *splitter;
    QGroupBox *group_print;

    // Framed label: a 2 x 2 table of port number, QR code, company name and printed number.
    QWidget *widget_print;
    QRWidget *widget_qr;
    QFrame *line_4;
    QFrame *line_5;
    QFrame *line_6;
    QFrame *line_7;
    QFrame *line_8;
    QFrame *line_9;
    FittingLabel *label_num;
    FittingLabel *label_name;
    FittingLabel *label_phyid;

    // Borderless label: QR code above the bare printed number.
    QWidget *widget_print_2;
    QRWidget *widget_qr_2;
    FittingLabel *label_phyid_2;

    // List of the generated code texts.
    QPlainTextEdit *textBrowser;

    // Builds the whole widget tree on the window, sets every text, then binds the window's
    // slots by object name. Call once, before the window is shown.
    void setupUi(QMainWindow *window);
    // Sets the window title, every widget text and the combo lists.
    void retranslateUi(QMainWindow *window);

    // The two label canvases and their parts.
    LabelCanvases labelCanvases() const;
};
