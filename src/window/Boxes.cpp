/*
 * Opens the window's boxes and file pickers and hands back what the user chose. For a box, a model
 * is made on the stack, BoxDialog::Run shows it until it closes, and the model, which is still
 * alive, is then asked for the result. A box that was not accepted gives nothing.
 */
#include "window/Boxes.h"

#include <QFileDialog>
#include <QMessageBox>

#include "batch/BatchTemplate.h"
#include "form/CodeFinder.h"
#include "form/MonthFileWords.h"
#include "form/TimeEntry.h"
#include "monthfile/MonthFile.h"
#include "window/BoxDialog.h"
#include "window/WindowLook.h"

using WindowLook::FromUtf8;

namespace Boxes {

namespace {

namespace m = form::month;

std::filesystem::path PathOf(const QString& path) { return monthfile::PathFromUtf8(path.toStdString()); }

// The month files the box opens: CSV and workbooks.
QString OpenFilter()
{
    // Joins the patterns with spaces in the form Qt expects: "*.a" and "*.b" under the name "N"
    // give "N (*.a *.b)".
    std::string patterns;
    for (const std::string_view p : m::FilePatterns) patterns += (patterns.empty() ? "" : " ") + std::string(p);
    return FromUtf8(std::string(m::FileFilterName) + " (" + patterns + ")");
}

QString CsvFilter() { return FromUtf8(std::string(m::TemplateFilterName) + " (*.csv)"); }

}  // namespace

std::optional<TSearchConditions> FindCode(QWidget* owner, const form::RegionalSeparators& separators)
{
    form::FinderBox box(separators);
    if (BoxDialog::Run(owner, box) != QDialog::Accepted) return std::nullopt;
    return box.Chosen();
}

std::optional<TSearchConditions> EnterTimes(QWidget* owner, const TSearchConditions& form,
                                            const form::RegionalSeparators& separators)
{
    form::TimesBox box(form, separators);
    if (BoxDialog::Run(owner, box) != QDialog::Accepted) return std::nullopt;
    return box.Chosen();
}

void RunMonthFile(QWidget* owner, const QString& path)
{
    monthfile::MonthFileBox box(PathOf(path));
    // The result is not needed: nothing is handed back to the caller.
    BoxDialog::Run(owner, box);
}

void ChooseMonthFile(QWidget* owner)
{
    const QString path = QFileDialog::getOpenFileName(owner, FromUtf8(m::Title), QString(), OpenFilter());
    // The path is empty when the picker was cancelled.
    if (!path.isEmpty()) RunMonthFile(owner, path);
}

void SaveTemplate(QWidget* owner)
{
    const QString title = FromUtf8(m::TemplateItem).chopped(1);  // without its "…"
    const QString path =
        QFileDialog::getSaveFileName(owner, title, FromUtf8(TemplateFileName(TTextEncoding::Utf8)), CsvFilter());
    if (path.isEmpty()) return;
    // SaveTemplate gives a text only when something went wrong; success passes without a message.
    if (const auto problem = monthfile::SaveTemplate(PathOf(path))) QMessageBox::warning(owner, title, FromUtf8(*problem));
}

}  // namespace Boxes
