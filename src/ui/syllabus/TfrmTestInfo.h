#pragma once

#include "ui/forms/TfrmBaseForm.h"
#include "ui/html/TFontStepper.h"

class QFrame;
class QLabel;
class QPushButton;
class TCatalogueSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class THtmlView;

// The syllabus and study materials: the material tree on the left, the
// selected material's page on the right.
class TfrmTestInfo : public TfrmBaseForm
{
    Q_OBJECT
public:
    explicit TfrmTestInfo(QWidget *parent = nullptr);
    ~TfrmTestInfo() override;

    // Item data roles of the tree nodes.
    enum TNodeRole { InfoIDRole = Qt::UserRole, TitleRole };

    QTreeWidget *Tree() const { return TreeView1; }
    THtmlView *Browser() const { return WebBrowser1; }
    // Highlights the node and shows its material, as a click on it does.
    void OpenNode(QTreeWidgetItem *node);

private:
    void BuildLayout();
    void AddKeys();
    void FillTree();
    void AddMaterials();
    void OpenFirstMaterial();
    void ShowMaterial(QTreeWidgetItem *node);
    bool BeforeNavigate(const QString &address);
    void SelectNeighbour(bool forward);
    void PrintMaterial();

    QWidget *Panel1 = nullptr;
    QLabel *Panel4 = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QWidget *Panel2 = nullptr;
    QPushButton *btnBig = nullptr;
    QPushButton *btnLittle = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnFind = nullptr;
    TCatalogueSplitter *Splitter1 = nullptr;
    QFrame *Panel3 = nullptr;
    THtmlView *WebBrowser1 = nullptr;

    TFontStepper m_fontStepper;
    QString m_shownID;  // the material shown, by its id
};
