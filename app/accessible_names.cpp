// SPDX-License-Identifier: GPL-2.0-or-later
// nameControls and orderTabFocus: the main window for screen readers and the keyboard.
#include "app/accessible_names.h"

#include "app/main_window.h"
#include "compare/comparison.h"
#include "ui/button_page_control.h"
#include "ui/focus_ring.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Gives the main window's controls the names and descriptions that screen readers announce, and
// sets the order in which Tab visits them. Two small helpers write the accessible texts: one for
// ordinary widgets, one for drop-down lists, whose description has to repeat the name. The two
// public functions reach the controls through the window's pointers without testing them for null,
// so they must run after the controls have been built. They keep no state of their own; the
// results live in the widgets and in Qt's focus chain.
void name(QWidget* widget, const QString& text, const QString& description = {})
{
    widget->setAccessibleName(text);
    // An empty description leaves the present one alone, so a call without it does not clear a
    // text set earlier.
    if (!description.isEmpty())
        widget->setAccessibleDescription(description);
}

// On Linux Qt announces a drop-down list by its current entry and leaves what the list is for
// to a label or the description, so the description starts with the name.
void nameDropDown(QComboBox* list, const QString& text, const QString& more = {})
{
    list->setAccessibleName(text);
    // NachDiapPois passes no further text, so its description equals its name; SpisStih gets
    // "Список стихов. Выбранный стих встает в начало текста. …", with the full stop added here.
    list->setAccessibleDescription(more.isEmpty() ? text : text + QStringLiteral(". ") + more);
}

}  // namespace

void nameControls(TGlOkno& w)
{
    name(w.PanIns, QStringLiteral("Панель инструментов"));
    name(w.StrSos, QStringLiteral("Строка состояния"));
    name(w.referenceBox, QStringLiteral("Перейти к месту"),
         QStringLiteral("Ссылка на место, например «Ин 3:16»; Enter открывает его, Ctrl+L переходит сюда"));
    // A panel is read by its text ("Кол. слов: 5320"), which a name of its own would replace.
    w.statusPanels[0]->setAccessibleDescription(QStringLiteral("Количество слов в словаре"));
    // The indexes are those buildStatusBar gives its labels from left to right, so a change of the
    // panels' order there must be followed here.
    w.statusPanels[1]->setAccessibleDescription(QStringLiteral("Ход поиска и число найденных мест"));
    w.statusPanels[2]->setAccessibleDescription(QStringLiteral("Свободная панель строки состояния"));

    name(w.LevPan, QStringLiteral("Левая панель"));
    name(w.SlovPoiskKomParMes, QStringLiteral("Страницы левой панели"));
    name(w.PerSlov, QStringLiteral("Вкладки словарей"));
    name(w.OblSlovStat, QStringLiteral("Статья словаря"));
    name(w.SpisSlov, QStringLiteral("Слова словаря"),
         QStringLiteral("Enter или двойной щелчок открывает статью выбранного слова"));
    name(w.OknoZapSlov, QStringLiteral("Слово для поиска в словаре"),
         QStringLiteral("Окно ввода слова для поиска. Enter открывает статью выбранного слова"));
    nameDropDown(w.NachDiapPois, QStringLiteral("Начало диапазона поиска"));
    nameDropDown(w.KonDiapPois, QStringLiteral("Конец диапазона поиска"));
    name(w.OknoZapPois, QStringLiteral("Слова для поиска"),
         QStringLiteral("Окно ввода слов(а) для поиска. Enter запускает поиск"));
    name(w.OblRezPois, QStringLiteral("Результаты поиска"));
    name(w.PerKom, QStringLiteral("Вкладки комментариев"));
    name(w.OblKom, QStringLiteral("Комментарий"));
    name(w.SpisParMest, QStringLiteral("Параллельные места"),
         QStringLiteral("Enter или двойной щелчок открывает выбранное место"));

    name(w.PerKnig, QStringLiteral("Вкладки книг"));
    name(w.OblTekKnig, QStringLiteral("Текст книги"));
    name(w.OblProkIzob, QStringLiteral("Просмотр рисунка"));
    name(w.OblPokIzob, QStringLiteral("Рисунок"));
    name(w.ZakIzob, QStringLiteral("Закрыть рисунок"));

    name(w.PanNavig, QStringLiteral("Панель навигации"));
    name(w.DrevPredKnig, QStringLiteral("Содержание книги"),
         QStringLiteral("Enter или двойной щелчок открывает книгу или главу"));
    nameDropDown(w.SpisMatKnig, QStringLiteral("Список книг"));
    nameDropDown(w.SpisCHasMat, QStringLiteral("Список глав"));
    // The button shows an arrow and has no text to read out, so it carries the same name as the
    // panel it belongs to.
    name(w.VybStih, QStringLiteral("Панель выбора стихов"));
    name(w.PanVybStih, QStringLiteral("Панель выбора стихов"));
    nameDropDown(w.SpisStih, QStringLiteral("Список стихов"),
                 QStringLiteral("Выбранный стих встает в начало текста. Escape закрывает панель"));
    name(w.ZHurZak, QStringLiteral("Журнал и закладки"));
    name(w.SpisZHurZapis, QStringLiteral("Журнал"),
         QStringLiteral("Enter или двойной щелчок возвращает к записанному месту"));
    name(w.OknoVvImenZak, QStringLiteral("Имя закладки"),
         QStringLiteral("Окно ввода имени закладки. Enter добавляет закладку"));
    name(w.SozZak, QStringLiteral("Добавить закладку"));
    name(w.UdalZak, QStringLiteral("Удалить закладку"));
    name(w.SpisZak, QStringLiteral("Закладки"),
         QStringLiteral("Enter или двойной щелчок открывает закладку"));
}

void orderTabFocus(TGlOkno& w)
{
    // The page buttons come first and are counted at run time, so the button of a further page
    // would join the chain without a change here.
    QList<QWidget*> chain;
    for (int i = 0; i < w.SlovPoiskKomParMes->count(); ++i)
        chain.append(w.SlovPoiskKomParMes->button(i));
    chain << w.PerSlov << w.OblSlovStat << w.SpisSlov << w.OknoZapSlov                      // Словари
          << w.NachDiapPois << w.KonDiapPois << w.OknoZapPois << w.SlovaCel << w.UchetReg  // Поиск
          << w.Nayti << w.OblRezPois
          << w.PerKom << w.OblKom  // Комментарии
          << w.SpisParMest         // Параллельные места
          << w.PerKnig << w.OblTekKnig << w.comparison->modules << w.comparison->view << w.OblProkIzob << w.ZakIzob
          << w.DrevPredKnig << w.SpisMatKnig << w.SpisCHasMat << w.VybStih << w.SpisStih
          << w.ZHurZak->tabBar() << w.SpisZHurZapis << w.OknoVvImenZak << w.SozZak << w.UdalZak
          << w.SpisZak << w.referenceBox;
    // Each call puts the second widget directly after the first, so the pairs must be linked from
    // front to back: for A, B, C the calls are (A, B) and then (B, C). Linking a later pair first
    // would let the earlier one pull it apart again.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // The page control hands its focus on to its tabs; as a stop of its own in the chain it
    // would bring Tab back to them after the last bookmark control.
    w.ZHurZak->setFocusProxy(nullptr);
    // The proxy has to be cleared before this call, because Qt passes a focus policy on to the
    // focus proxy: the tab bar would become NoFocus as well and drop out of the Tab order.
    w.ZHurZak->setFocusPolicy(Qt::NoFocus);

    // The element type is spelled out because the pointers have different classes, from which a
    // bare braced list could not deduce one type.
    for (QWidget* control : std::initializer_list<QWidget*>{
             w.OblSlovStat, w.OblRezPois, w.OblKom, w.OblTekKnig, w.comparison->view, w.OblProkIzob, w.SpisSlov, w.SpisParMest,
             w.DrevPredKnig, w.SpisZHurZapis, w.SpisZak})
        showFocusRing(control);
}
