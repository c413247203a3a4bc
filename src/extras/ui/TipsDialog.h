#pragma once

#include "extras/Tips.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace velmora {

class DbNavigator;
class TableGrid;
class TableModel;
class Ui;

// The tips window (TdlgSovet, "Информация"): the tip's title and text,
// "Больше не показывать", "Далее>>" and "<Закрыть>". Below them a tip
// editor that a double click on the picture brings into view. Made once
// per run and shown again for every tip.
class TipsDialog : public QDialog, public TipsWindow {
    Q_OBJECT
public:
    TipsDialog(Tips& tips, Ui& ui, QWidget* parent = nullptr);

    // Modal; returns when the window is closed.
    void showTips(Tips& tips) override;

    QLabel* picture() const { return Image1_; }
    QLabel* title() const { return lCaption_; }
    QTextEdit* text() const { return mMemo_; }
    QCheckBox* cbDS() const { return cbDS_; }
    QPushButton* nextLink() const { return lNext_; }
    QPushButton* closeButton() const { return bClose_; }
    QGroupBox* editor() const { return editor_; }
    TableGrid* grid() const { return grid_; }
    QPlainTextEdit* memoEditor() const { return memoEdit_; }
    DbNavigator* navigator() const { return navigator_; }
    QPushButton* showAllButton() const { return bAll_; }

    // The picture's double click: the window grows 2.5 times as tall and
    // shows the editor.
    void openEditor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTip();
    void showMemoOfCurrent();

    Tips& tips_;
    QLabel* Image1_ = nullptr;
    QLabel* lCaption_ = nullptr;
    QTextEdit* mMemo_ = nullptr;
    QCheckBox* cbDS_ = nullptr;
    QPushButton* lNext_ = nullptr;
    QPushButton* bClose_ = nullptr;
    QGroupBox* editor_ = nullptr;
    DbNavigator* navigator_ = nullptr;
    QPushButton* bAll_ = nullptr;
    TableModel* model_ = nullptr;
    TableGrid* grid_ = nullptr;
    QPlainTextEdit* memoEdit_ = nullptr;
    bool showingMemo_ = false;
};

} // namespace velmora
