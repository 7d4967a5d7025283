// The two small dialogs of the generating forms:
//   - GenParamDlg (生成参数设置): which tower types (earthwork) or material tables (transport)
//     a generation takes, ticked in a list, and whether it appends (追加生成) or regenerates
//     (重新生成, preselected). It works on a GenerationChoices: every tick is read on OK, and
//     the caller applies them to the budget; Cancel leaves the budget as it was.
//   - YjSetDlg (运距设置): the four transport distances that 统一设置运距 gives every row.
#pragma once

#include "fw/DialogBase.h"
#include "line/GenerationChoices.h"
#include "line/TransportTable.h"

namespace lumo::line {

class GenParamDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit GenParamDlg(GenerationChoices& choices, QWidget* parent = nullptr);

    bool onInitDialog() override;
    void exchangeData(fw::DataExchange& dx) override;
    void onOk() override;

private:
    GenerationChoices& choices_;
    int way_ = 1;  // the radio index: 0 追加生成, 1 重新生成
};

class YjSetDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit YjSetDlg(QWidget* parent = nullptr);

    void exchangeData(fw::DataExchange& dx) override;

    double m_fManual = 0;
    double m_fTruck = 0;
    double m_fTractor = 0;
    double m_fShip = 0;

    TransportDistances distances() const { return {m_fManual, m_fTruck, m_fTractor, m_fShip}; }
    void setDistances(const TransportDistances& d) {
        m_fManual = d.manual;
        m_fTruck = d.truck;
        m_fTractor = d.tractor;
        m_fShip = d.ship;
    }
};

}  // namespace lumo::line
