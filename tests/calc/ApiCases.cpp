// Answers the API 520/526 questions of the fluids oracle script, one request per line on
// standard input, with this program's own cross-check and valve selection:
//   gas k M Z T_K pset mawp po ar q -> regime p1 p2 w_api area_api orifice kb_api w_rated_api
//       (a bellows valve of 1.5 × A_api and K_r 0.9 behind the outlet pressure po)
//   steam pset mawp ar q            -> p1 w_api area_api orifice
//   kb pz percent                   -> kb_method kb_api band (a bellows valve, no maker's Kb)
//   suggest product                 -> letter (">T" above T)
// Pressures [MPa] in, P1 and P2 [kPa] out; areas [mm²]; rates [kg/h]. Numbers are printed with 17
// significant digits, so they read back to the same double.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "calc/CrossCheck.h"
#include "calc/ValveSelection.h"
#include "calc/ValveSelectionText.h"

namespace {

constexpr double kValveAreaShare = 1.5;  // the bellows valve's area against A_api
constexpr double kValveK = 0.9;

calc::CrossCheckInput Input(calc::CrossMedium medium, double pset, double mawp, double ar, double q)
{
    calc::CrossCheckInput in;
    in.medium = medium;
    in.exposure = calc::CrossExposure::AboveGround;
    in.vessel = calc::CrossVessel::Horizontal;
    in.ar = ar;
    in.q = q;
    in.pz = pset + 0.1;
    in.mawp = mawp;
    // This program's own side only matters for R, which the oracle does not check.
    in.w = 1000;
    in.area = 100;
    in.kRated = 0.9;
    in.kRatedState = calc::RatedCoefficient::Number;
    in.reliefPressure = 1.1 * in.pz + 0.1;
    return in;
}

const char* RegimeWord(calc::GasRegime g) { return g == calc::GasRegime::Critical ? "critical" : "subcritical"; }

}  // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "gas") {
            double k = 0, m = 0, z = 0, t = 0, pset = 0, mawp = 0, po = 0, ar = 0, q = 0;
            words >> k >> m >> z >> t >> pset >> mawp >> po >> ar >> q;
            calc::CrossCheckInput in = Input(calc::CrossMedium::Gas, pset, mawp, ar, q);
            in.k = k;
            in.m = m;
            in.z = z;
            in.temperature = t;
            in.po = po;
            const calc::CrossCheckResult r = calc::CrossCheck(in);
            calc::ValveSelectionInput s;
            s.method.known = true;
            s.method.p = r.areaApi * r.kd;
            s.w = r.wApi;
            s.apiKnown = r.applicable;
            s.pApi = r.areaApi * r.kd;
            s.wApi = r.wApi;
            s.pz = in.pz;
            s.relief = in.reliefPressure;
            s.poTyped = true;
            s.po = po;
            s.valve = {true, calc::ValveType::Bellows, nullptr, kValveAreaShare * r.areaApi, kValveK};
            const calc::ValveSelectionResult v = calc::SelectValve(s);
            std::printf("%s %.17g %.17g %.17g %.17g %s %.17g %.17g\n", RegimeWord(r.regime), r.p1, r.p2, r.wApi,
                        r.areaApi, r.orifice.c_str(), v.byApi.kb, v.byApi.rated);
        } else if (kind == "steam") {
            double pset = 0, mawp = 0, ar = 0, q = 0;
            words >> pset >> mawp >> ar >> q;
            const calc::CrossCheckResult r = calc::CrossCheck(Input(calc::CrossMedium::Steam, pset, mawp, ar, q));
            std::printf("%.17g %.17g %.17g %s\n", r.p1, r.wApi, r.areaApi, r.orifice.c_str());
        } else if (kind == "kb") {
            double pz = 0, percent = 0;
            words >> pz >> percent;
            calc::ValveSelectionInput s;
            s.method.known = true;
            s.method.p = 100;
            s.w = 1000;
            s.apiKnown = true;
            s.pApi = 100;
            s.wApi = 1000;
            s.pz = pz;
            s.relief = 1.1 * pz + 0.1;
            s.poTyped = true;
            s.po = 0.101325 + percent / 100.0 * (pz - 0.1);
            s.valve = {true, calc::ValveType::Bellows, nullptr, 200, kValveK};
            const calc::ValveSelectionResult v = calc::SelectValve(s);
            std::printf("%.17g %.17g %s\n", v.byMethod.kb, v.byApi.kb,
                        v.backBand == calc::BackPressureBand::BellowsBeyondCurve ? "beyond" : "curve");
        } else if (kind == "suggest") {
            double product = 0;
            words >> product;
            calc::ValveSelectionInput s;
            s.method.known = true;
            s.method.p = product;
            s.w = 1000;
            std::printf("%s\n", calc::SuggestedLetter(calc::SelectValve(s)).c_str());
        } else {
            std::printf("?\n");
        }
    }
    return 0;
}
