/*
 * Translates table headers both ways between the column keys and the window's Chinese captions, by
 * linear search of one constant table. A header read from a table is first normalized, then
 * compared whole with each caption; a key is compared as it stands. The two lookups fail
 * differently: an unknown caption yields nothing, an unknown key comes back unchanged.
 */
#include "cases/HeaderAliases.h"

#include <string>
#include <utility>

namespace cases {

// Captions here must be in normalized form, with ASCII parentheses and no blanks at the ends, or
// no header could match them. Keys differ by case alone in places: "t" and "T", "k" and "K".
const HeaderAlias kHeaderAliases[kHeaderAliasCount] = {
    {"project", "项目名称"},
    {"tag", "位号"},
    {"note", "备注"},
    {"doc_no", "文件编号"},
    {"revision", "版次"},
    {"design_pressure", "设计压力(MPa表)"},
    {"insulation", "保温类型选择"},
    {"vessel", "压力设备类型选择"},
    {"wall_factor", "容器外壁纠正系数"},
    {"opening", "安全阀开启方式选择"},
    {"medium", "介质类型选择"},
    {"t", "排放温度(℃)"},
    {"lambda", "保温材料的导热系数(W/m ℃)"},
    {"delta", "保温厚度(m)"},
    {"q", "排放条件下汽化热(kJ/kg)"},
    {"Do", "压力容器外径(m)"},
    {"L", "压力容器总长(m)"},
    {"h", "压力容器内最高液位(m)"},
    {"Po", "安全阀出口侧压力(MPa绝压)"},
    {"Pw", "设备最高操作压力(Mpa表)"},
    {"K", "流量系数"},
    {"M", "气体分子量"},
    {"Z", "气体在Pm时的压缩系数"},
    {"T", "进口处介质温度(℃)"},
    {"k", "气体绝热系数"},
    {"phi", "锥形密封面的半锥角"},
    {"hv", "安全阀开启高度(mm)"},
    {"rho", "入口处液体密度(Kg/m3)"},
    // The case's options: the check boxes' words before their brackets ("算例信息", "对照计算").
    {"drainage_credit", "有充分的排液和消防措施"},
    {"water", "液体为水"},
    // A batch column only: no control of the window stands for it.
    {"q_from_if97", "汽化热按 IAPWS-IF97 取值"},
    // The chosen valve: the labels of the "选型与校核" dialog.
    {"valve_model", "阀门型号"},
    {"valve_dn_in", "入口通径 DN"},
    {"valve_dn_out", "出口通径 DN"},
    {"valve_pn", "公称压力 PN"},
    {"valve_type", "阀型"},
    {"valve_letter", "API 526 孔口字母"},
    {"valve_area", "实际流道面积(mm²)"},
    {"valve_K", "额定排量系数 K"},
    {"valve_Kb", "背压系数 Kb"},
};

namespace {

// Full-width parentheses as ASCII, blanks at either end left out.
std::string Normalized(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string out(text);
    // The search works on UTF-8 bytes and resumes at the ASCII character just put in, which cannot
    // match again, so each pass ends.
    for (const auto& [wide, ascii] : {std::pair{"（", "("}, std::pair{"）", ")"}})
        for (std::size_t at = out.find(wide); at != std::string::npos; at = out.find(wide, at))
            out.replace(at, std::string_view(wide).size(), ascii);
    return out;
}

}  // namespace

std::optional<std::string_view> KeyOfCaption(std::string_view header)
{
    const std::string normalized = Normalized(header);
    for (const HeaderAlias& alias : kHeaderAliases)
        if (normalized == alias.caption)
            return std::string_view(alias.key);
    // Blanks inside a header count: "阀门 型号" is no caption.
    return std::nullopt;
}

std::string_view CaptionOfKey(std::string_view key)
{
    for (const HeaderAlias& alias : kHeaderAliases)
        if (key == alias.key)
            return alias.caption;
    // This view is the caller's own text, valid only as long as that is; a caption found above is
    // a literal.
    return key;
}

}  // namespace cases
