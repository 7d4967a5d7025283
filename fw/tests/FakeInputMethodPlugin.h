// How Qt finds the tests' fake input method (fw/tests/FakeInputMethod.h): a platform input
// context plugin linked into the test program, under the key QT_IM_MODULE names.
#pragma once

#include <qpa/qplatforminputcontextplugin_p.h>

class LumoFakeInputMethodPlugin : public QPlatformInputContextPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "FakeInputMethod.json")
public:
    QPlatformInputContext* create(const QString& key, const QStringList& paramList) override;
};
