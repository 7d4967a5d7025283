// The record writers of the line tables: earthwork (kind 8), transport by weight and by
// distance (kinds 9 and 10), terrain coefficients (kind 11) and tower types (kind 12). One
// record per row of the document's list, in list order, with no heading and no total.
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "report/ReportEventSink.h"
#include "report/ReportFeedRows.h"

namespace report {

using feed::nameOfCode;

void ReportEventSink::FetchEarthwork() {
    // The cache order of kind 8: 方量类型 comes last.
    enum {
        TZ, JCXS, CK, KS, MKFL, MDFL, MJKS, MJFL, JS2, FL2, JS3, FL3, JS4, FL4, JS4UP, FL4UP, DTH, HMD, DJDT, DTZL, FLLX
    };
    m_pDoc->m_aTsf.forEach([&](const lumo::Tsf& row) {
        // Grounding pits name their soil in [接地土质], peak and base levelling in
        // [尖峰基面土质], every other pit in [土质].
        std::string soil;
        if (row.fllx == 20) soil = nameOfCode(lumo::g_vord_GroundingSoilKeys, lumo::g_vord_GroundingSoilValues, row.tz);
        else if (row.fllx == 60 || row.fllx == 70)
            soil = nameOfCode(lumo::g_vord_PeakBaseSoilKeys, lumo::g_vord_PeakBaseSoilValues, row.tz);
        else soil = nameOfCode(lumo::g_vord_SoilKeys, lumo::g_vord_SoilField1, row.tz);
        Set(TZ, soil);
        Set(JCXS, row.mc);
        Set(CK, row.c != 0 || row.k != 0 ? lumo::formatFixed(row.c, 2) + "×" + lumo::formatFixed(row.k, 2) : std::string());
        SetFloat(KS, row.s);
        SetFloat(MKFL, row.mkfl);
        SetFloat(MDFL, row.mdfl);
        Set(MJKS, row.mjks);
        SetFloat(MJFL, row.mjfl);
        // The bases and volume go into the pair of the pit's depth; the other pairs stay empty.
        int bases = JS4UP, volume = FL4UP;
        if (row.s <= 2.0) bases = JS2, volume = FL2;
        else if (row.s <= 3.0) bases = JS3, volume = FL3;
        else if (row.s <= 4.0) bases = JS4, volume = FL4;
        Set(bases, row.js);
        SetFloat(volume, row.zfl);
        SetFloat(DTH, row.dth);
        SetBoolean(HMD, row.mddtl != 0);
        SetFloat(DJDT, row.mjdtl);
        SetFloat(DTZL, row.zdtl);
        Set(FLLX, nameOfCode(lumo::g_vord_VolumeTypeKeys, lumo::g_vord_VolumeTypeValues, row.fllx));
        Post();
    });
}

void ReportEventSink::FetchTransportWeights() {
    enum { ZCLB, DW, TSF, JC, GT, JX, FJ, DL, GL, HJ, BZXS, YSZL };
    m_pDoc->m_aYsl.forEach([&](const lumo::Ysl& row) {
        Set(ZCLB, row.zclb);
        Set(DW, row.dw);
        const std::pair<int, int> weights[] = {{TSF, row.tsf}, {JC, row.jc}, {GT, row.gt}, {JX, row.jx},
                                               {FJ, row.fj},   {DL, row.dl}, {GL, row.gl}, {HJ, row.hj}};
        for (const auto& [slot, weight] : weights) Set(slot, weight);
        SetFloat(BZXS, row.bzxs);
        SetFloat(YSZL, row.yszl);
        Post();
    });
}

void ReportEventSink::FetchTransportDistances() {
    enum { CLZ, XMMC, YSZL, RLYJ, RLYL, QCYJ, QCYL, TLJYJ, TLJYL, CBYJ, CBYL };
    m_pDoc->m_aYsl.forEach([&](const lumo::Ysl& row) {
        Set(CLZ, row.clz);
        Set(XMMC, row.zclb);
        const std::pair<int, double> values[] = {{YSZL, row.yszl}, {RLYJ, row.rlyj},   {RLYL, row.rlyl},
                                                 {QCYJ, row.qcyj}, {QCYL, row.qcyl},   {TLJYJ, row.tljyj},
                                                 {TLJYL, row.tljyl}, {CBYJ, row.cbyj}, {CBYL, row.cbyl}};
        for (const auto& [slot, value] : values) SetFloat(slot, value);
        Post();
    });
}

void ReportEventSink::FetchTerrain() {
    enum { XH, MC, XS0, BL0 = XS0 + 5, ZH0 = BL0 + 5, HJ = ZH0 + 5 };
    m_pDoc->m_aDxxs.forEach([&](const lumo::Dxxs& row) {
        Set(XH, row.xh);
        Set(MC, row.mc);
        // Hills, mountains, high mountains, swamp, river network: the increase coefficient,
        // the proportion, and their product in percent.
        const int coefficients[5] = {row.qlxs, row.sdxs, row.gsxs, row.nzxs, row.hwxs};
        const double proportions[5] = {row.qlbl, row.sdbl, row.gsbl, row.nzbl, row.hwbl};
        for (int t = 0; t < 5; ++t) {
            Set(XS0 + t, coefficients[t]);
            SetFloat(BL0 + t, proportions[t]);
            SetFloat(ZH0 + t, coefficients[t] * proportions[t] * 0.01);
        }
        SetFloat(HJ, row.tzxshj);
        Post();
    });
}

void ReportEventSink::FetchTowers() {
    enum { XH, GTXS, GD, DJZL, QXJS, BZ, GH, ZLXS, GTLX, JCFL, JCGC, DJLS };
    // Numbered by position, whatever the tower types' ids hold.
    int k = 0;
    m_pDoc->m_gtList.Agt.forEach([&](const lumo::Gt& tower) {
        Set(XH, lumo::formatInt(++k));
        Set(GTXS, tower.mc);
        SetFloat(GD, tower.hcg);
        SetFloat(DJZL, tower.gtzl);
        Set(QXJS, tower.js);
        Set(BZ, tower.bz);
        Set(GH, tower.gh);
        Set(ZLXS, nameOfCode(lumo::g_vord_ErectionMethodKeys, lumo::g_vord_ErectionMethodValues, tower.zlxs));
        Set(GTLX, nameOfCode(lumo::g_vord_PoleTypeKeys, lumo::g_vord_PoleTypeValues, tower.gx));
        SetFloat(JCFL, tower.hntzl);
        SetFloat(JCGC, tower.jcgjzl);
        SetFloat(DJLS, tower.djlszl);
        Post();
    });
}

}  // namespace report
