#pragma once
#include "stock/bulk/recipes.h"

#include <QDialog>
#include <QPointer>

class FixedEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Reçeteler": recipes and their components. In select mode (rsec) the
// multi-line entry chooses a recipe and a count with it.
//
// Select mode: rsec := true, show it modally; when drm is true read
// recipeCount() and chosenComponents().
class TreceteTanimlari : public QDialog
{
    Q_OBJECT
public:
    explicit TreceteTanimlari(QWidget *parent = nullptr);

    bool rsec = false; // set by the caller: select mode
    bool drm = false;  // a recipe was chosen

    QTableWidget *wwDBGrid1; // "Tanımlı Reçeteler :"
    QTableWidget *wwDBGrid2; // "Aktif Reçeteye Ait Ürünler :"
    QLineEdit *Edit1;        // search
    QPushButton *btnYeniRecete, *btnReceteDuzelt, *btnReceteSil, *btnStokEkle, *btnStokCikart;
    QWidget *ToolButton8;    // the select panel
    QPushButton *btnReceteSec, *btnVazgec, *btnArti, *btnEksi;
    FixedEdit *miktar;

    Fixed recipeCount() const;
    const QVector<recipes::Component> &chosenComponents() const { return m_components; }
    int currentRecipe() const;

    void newRecipe();
    void renameRecipe();
    void deleteRecipe();
    void addStock();
    void removeStock();
    void chooseRecipe();
    void search(const QString &text);
    void reload(int keepId = 0);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    // Adding, renaming and removing need the definitions right, whoever
    // opened the window; choosing a recipe does not.
    bool mayEdit() const;
    void showComponents();
    bool noRecipes();

    QVector<recipes::Recipe> m_recipes;
    QVector<recipes::Component> m_components;
};

extern QPointer<TreceteTanimlari> receteTanimlari;
TreceteTanimlari *RecipeWindow();
