/*
 * Turns a widget's place among its parents into a command route and writes the route's answers
 * into buttons. routeFrom() only collects: its list may name a target twice or hold null, since
 * CommandRouter::route() drops both. updateButtons() queries the router per button, and each query
 * asks for the route again, so states follow the present targets.
 */
#include "fw/ControlRoute.h"

#include <QAbstractButton>

#include "fw/Application.h"
#include "fw/CommandRouter.h"
#include "fw/DataExchange.h"
#include "fw/DocumentBase.h"
#include "fw/MainFrameBase.h"
#include "fw/ViewBase.h"

namespace fw {

std::vector<CommandTarget*> routeFrom(QWidget* widget) {
    std::vector<CommandTarget*> route;
    MainFrameBase* frame = nullptr;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if ((frame = qobject_cast<MainFrameBase*>(w))) break;
        if (auto* view = qobject_cast<ViewBase*>(w)) {
            route.push_back(view);
            if (DocumentBase* document = view->document(); document && !document->isClosing()) route.push_back(document);
        } else if (auto* target = dynamic_cast<CommandTarget*>(w)) {
            route.push_back(target);
        }
    }
    Application* app = Application::instance();
    route.push_back(app);
    // Without a main frame among the parents the application's own stands in; with no application
    // either, the entry is null.
    route.push_back(frame ? frame : app ? app->mainFrame() : nullptr);
    return route;
}

void updateButtons(const ControlMap& controls, const CommandRouter& router) {
    for (const auto& [id, control] : controls.all()) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (!button) continue;
        bool decided = false;
        const CommandState state = router.query(id, &decided);
        if (decided) button->setEnabled(state.isEnabled());
        if (state.checkWasSet() && button->isCheckable()) button->setChecked(state.check() != 0);
        if (state.text()) button->setText(QString::fromStdString(*state.text()));
    }
}

}  // namespace fw
