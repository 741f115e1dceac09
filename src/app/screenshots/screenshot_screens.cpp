#include "screenshot_screens.h"

#include "dashboard_steps.h"
#include "main_application_widget.h"
#include "route_table.h"
#include "screen_steps.h"
#include "vessa_service.h"

namespace {

QUrl route(const char *name)
{
    return RouteTable().url(QString::fromLatin1(name));
}

// Empties the articles box: the shop's picture without articles. It stays
// empty for the pictures after it.
QCoro::Task<void> emptyArticlesBox(ScreenshotContext &context)
{
    const auto &box = context.root->dataService()->articlesBox();
    if (box && box->isOpen())
        co_await box->deleteAll(box->keys());
}

} // namespace

const QList<ScreenshotScreen> &screenshotScreens()
{
    using namespace dashboard_screenshots;
    static const QList<ScreenshotScreen> screens{
        {QStringLiteral("shell"), RouteTable::placeholderUrl(), {{QStringLiteral("title"), QStringLiteral("ornavel")}}},
        {QStringLiteral("components"), MainApplicationWidget::qmlUrl(QStringLiteral("ComponentGallery.qml"))},
        {QStringLiteral("splash"), route("splash"), {{QStringLiteral("runStartup"), false}}},
        {QStringLiteral("splash-failure"), route("splash"), {{QStringLiteral("runStartup"), false}}, {},
         failStartupAsSecondCopy},
        {QStringLiteral("dashboard"), route("dashboard")},
        {QStringLiteral("dashboard-end"), route("dashboard"), {}, {}, scrollDashboardToEnd},
        {QStringLiteral("dashboard-empty"), route("dashboard"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("about"), route("dashboard"), {}, {}, openAboutDialog},
        {QStringLiteral("equipements"), route("equipements")},
        {QStringLiteral("equipements-empty"), route("equipements"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("equipement-detail"), route("equipementDetail"), {{QStringLiteral("equipementId"), QStringLiteral("EQ001")}}},
        {QStringLiteral("equipement-detail-not-found"), route("equipementDetail"),
         {{QStringLiteral("equipementId"), QStringLiteral("inconnu")}}},
        {QStringLiteral("equipement-delete"), route("equipementDetail"), {{QStringLiteral("equipementId"), QStringLiteral("EQ001")}},
         {}, screen_steps::call("_confirmDelete")},
        {QStringLiteral("equipement-form-create"), route("equipementForm")},
        {QStringLiteral("equipement-form-messages"), route("equipementForm"), {}, {}, screen_steps::call("_submitForm")},
        {QStringLiteral("equipement-form-edit"), route("equipementForm"), {{QStringLiteral("equipementId"), QStringLiteral("EQ002")}}},
        {QStringLiteral("equipement-date-picker"), route("equipementForm"), {{QStringLiteral("equipementId"), QStringLiteral("EQ002")}},
         {}, screen_steps::call("_selectDate")},
        {QStringLiteral("pannes"), route("pannes")},
        {QStringLiteral("pannes-empty"), route("pannes"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("panne-form-create"), route("panneForm")},
        {QStringLiteral("panne-form-messages"), route("panneForm"), {}, {}, screen_steps::call("_submitForm")},
        {QStringLiteral("panne-form-edit"), route("panneForm"), {{QStringLiteral("panneId"), QStringLiteral("PAN001")}}},
        {QStringLiteral("panne-date-picker"), route("panneForm"), {{QStringLiteral("panneId"), QStringLiteral("PAN001")}},
         {}, screen_steps::call("_selectDateReparation")},
        {QStringLiteral("shop"), route("shop")},
        {QStringLiteral("shop-entry-messages"), route("shop"), {}, {}, screen_steps::call("_addArticle")},
        {QStringLiteral("shop-error"), route("shop"), {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("shop-highlight"), route("shop"), {{QStringLiteral("searchText"), QStringLiteral("out")}}, {},
         screen_steps::call("_searchArticle")},
        {QStringLiteral("shop-edit"), route("shop"), {}, {}, screen_steps::call("_showEditFirstArticle")},
        {QStringLiteral("shop-delete"), route("shop"), {}, {}, screen_steps::call("_deleteFirstArticle")},
        {QStringLiteral("shop-empty"), route("shop"), {}, emptyArticlesBox, screen_steps::call("_revealTable")},
        // One line per picture, in the order they are saved.
    };
    return screens;
}
