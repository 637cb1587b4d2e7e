/*
 * Builds random Chinese filler text from a fixed space-separated vocabulary, drawing every choice
 * from a QRandomGenerator the caller owns. Phrase appends whole words until a drawn length is
 * reached and then cuts to exactly that length. Sentence and Stem shorten the length they ask
 * Phrase for, leaving room for the ending they append.
 */
#include "SynthText.h"

namespace {

// Two- to four-character words; a few one-character particles keep the rhythm.
const char16_t kVocabulary[] =
    u"项目 管理 范围 进度 成本 质量 资源 沟通 风险 采购 干系人 整合 计划 执行 监控 收尾 启动 章程 "
    u"需求 分解 工作包 里程碑 关键路径 浮动时间 挣值 预算 储备 基准 变更 控制 审计 验收 交付 成果 "
    u"团队 建设 冲突 激励 领导 组织 结构 矩阵 职能 过程 资产 环境 因素 工具 技术 输入 输出 估算 "
    u"类比 参数 三点 自下而上 专家 判断 会议 访谈 问卷 原型 评审 测试 缺陷 纠正 预防 措施 改进 "
    u"经验 教训 合同 供应商 招标 评标 谈判 索赔 付款 发票 报告 绩效 偏差 趋势 预测 完工 估算 "
    u"登记册 矩阵图 网络图 甘特图 直方图 鱼骨图 帕累托 控制图 散点图 流程 标准 规范 政策 程序 "
    u"文档 记录 数据 信息 分析 识别 评估 应对 规避 转移 减轻 接受 机会 威胁 概率 影响 优先级 "
    u"责任 分配 授权 审批 签署 确认 核实 跟踪 协调 培训 考核 认证 应用 实践 案例 方法 原则 "
    u"的 和 在 对 中 是 与 及 为 将 由 按 "
    u"项目经理 发起人 客户 用户 公司 部门 小组 成员 专家组 委员会 高层 "
    u"首先 其次 同时 因此 但是 如果 应当 可以 必须 需要 通过 根据 按照 进行 完成 确定 制定 编制 "
    u"提交 更新 实施 开展 保证 提高 降低 减少 增加 避免 满足 符合 达到 超出 低于";

}  // namespace

// Words are split on spaces with empty parts dropped; a word listed twice, such as 估算, is drawn
// twice as often.
SynthText::SynthText(QRandomGenerator &random)
    : m_random(random), m_words(QString::fromUtf16(kVocabulary).split(u' ', Qt::SkipEmptyParts))
{
}

int SynthText::Between(int low, int high)
{
    // bounded(n) yields 0 to n-1, so high - low + 1 values are possible; Between(8, 18) yields one
    // of 11 values. Requires high >= low.
    return low + int(m_random.bounded(quint32(high - low + 1)));
}

bool SynthText::Chance(int percent)
{
    // The draw is one of 0 to 99, so percent 0 is never true, 100 is always true, and 30 is true
    // for 30 of the 100 values.
    return int(m_random.bounded(100u)) < percent;
}

void SynthText::AppendWords(QString &text, int length, bool punctuate)
{
    int sinceComma = 0;
    int nextComma = Between(8, 18);
    while (text.size() < length) {
        text += m_words.at(int(m_random.bounded(quint32(m_words.size()))));
        // Every word counts as two characters toward the next comma, whatever its real length.
        sinceComma += 2;
        // A comma is placed only while more than four characters are still to come, which keeps it
        // away from the cut at the end.
        if (punctuate && sinceComma >= nextComma && text.size() + 4 < length) {
            text += u'，';
            sinceComma = 0;
            nextComma = Between(8, 18);
        }
    }
    text.truncate(length);
}

QString SynthText::Phrase(int minChars, int maxChars)
{
    QString text;
    const int length = Between(minChars, maxChars);
    text.reserve(length + 4);
    // Only phrases longer than 16 characters get commas.
    AppendWords(text, length, length > 16);
    return text;
}

QString SynthText::Sentence(int minChars, int maxChars)
{
    QString text = Phrase(std::max(1, minChars - 1), std::max(1, maxChars - 1));
    if (text.endsWith(u'，'))
        text.chop(1);
    return text + u'。';
}

QString SynthText::Stem(int minChars, int maxChars)
{
    // Four characters are kept back for the bracket ending, so Stem(20, 40) draws a phrase of 16
    // to 36 characters and returns 20 to 40 characters.
    QString text = Phrase(std::max(1, minChars - 4), std::max(1, maxChars - 4));
    if (text.endsWith(u'，'))
        text.chop(1);
    return text + QStringLiteral("（　）。");
}

QString SynthText::Name(int words)
{
    // Names read better without the one-character particles.
    QString text;
    // Words shorter than two characters are drawn again rather than counted, so Name(3) always
    // holds three words of two or more characters; a count of zero or less gives an empty name.
    while (words > 0) {
        const QString &word = m_words.at(int(m_random.bounded(quint32(m_words.size()))));
        if (word.size() < 2)
            continue;
        text += word;
        --words;
    }
    return text;
}
