#!/usr/bin/env python3
"""Writes sample_page.html: one practice paper in the markup of the online test
pages the collection window reads (40 single-choice, 30 multiple-choice and 20
case questions). The texts are made up for the tests. Run from this folder."""

TOPICS = [
    "要约的撤回", "公司的设立登记", "汇票的背书", "抵押权的实现", "诉讼时效的中断",
    "仲裁协议的效力", "劳动合同的解除", "专利权的保护期限", "商业秘密的保护", "破产申请的受理",
    "无效的民事法律行为", "委托代理的终止", "动产物权的交付", "产品责任的承担", "股票的公开发行",
    "合伙企业的出资", "外商投资企业的审批", "行政复议的申请", "税款的征收", "格式条款的解释",
]

NBSP6 = "&nbsp;" * 6
FOUR_OPTION_MULTI = {45, 52, 60, 66}


def options_for(topic, count):
    texts = [
        topic + "只能以书面形式进行",
        topic + "应当经有关主管部门批准",
        topic + "适用当事人约定优先的原则",
        topic + "不得由当事人协商变更",
        topic + "以登记为对抗第三人的要件",
    ]
    return texts[:count]


def question(n, stem, options, answer, score, analysis, extra_attr=None, wide_colon=False, ids=False,
             analysis_label="详细解答:"):
    kind = "radio" if score == 1 else "checkbox"
    out = ["<b>%d.</b>&nbsp;&nbsp;%s<br>" % (n, stem)]
    for i, text in enumerate(options):
        letter = "ABCDE"[i]
        attrs = " checked" if (extra_attr and letter == "A") else ""
        if ids:
            attrs += " id='x%d%s' " % (n, letter)
        out.append("%s%s:<input type='%s' name='q%d' value='%s'%s>&nbsp;&nbsp;%s<br>\n"
                   % (NBSP6, letter, kind, n, letter, attrs, text))
    colon = "：" if wide_colon else ":"
    out.append("<font color='#0000FF'>参考答案%s&nbsp;%s&nbsp;&nbsp;题目分值:%d分</font><br>\n"
               % (colon, answer, score))
    out.append("<font color='#008000'>%s%s</font><br>\n<hr>\n" % (analysis_label, analysis))
    return "".join(out)


def main():
    parts = ["<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
             "<title>综合法律知识 模拟测试（一）</title>\n</head>\n<body>\n"
             "<div class='paper'>\n<p><b>一、单项选择题</b>（每题1分，共40分。每题的备选项中，只有1个最符合题意）</p>\n"]
    for n in range(1, 41):
        topic = TOPICS[(n - 1) % len(TOPICS)]
        stem = "根据我国有关法律的规定，下列关于%s的表述中，正确的是（ ）。" % topic
        if n == 3:
            stem = "甲公司与乙公司&nbsp;就%s发生争议，下列表述中正确的是（ ）。" % topic
        if n == 12:
            stem = "依照某地方条例第12.5条的规定，下列关于%s的表述中，正确的是（ ）。" % topic
        if n == 10:
            stem = "&emsp;&emsp;年满18周岁&ge;成年，关于%s&rarr;下列表述正确的是（ ）。" % topic
        answer = "ABCD"[(n * 7) % 4]
        analysis = "本题考查%s的规定。依照法律规定，选项%s的表述正确。" % (topic, answer)
        if n == 9:
            analysis = "本题考查%s。<br>其他选项均与法律规定不符，故选%s。" % (topic, answer)
        parts.append(question(n, stem, options_for(topic, 4), answer, 1, analysis,
                              extra_attr=(n == 5), wide_colon=(n == 7), ids=(n == 6),
                              analysis_label=("详细解答 : " if n == 11 else "详细解答:")))

    parts.append("<p><b>二、多项选择题</b>（每题2分，共60分。每题的备选项中，有2个或2个以上符合题意）</p>\n")
    multi_answers = ["A C D", "BD", "A B C", "ACE", "B C D E", "AB"]
    for n in range(41, 71):
        topic = TOPICS[(n + 3) % len(TOPICS)]
        stem = "下列关于%s的说法中，符合法律规定的有（ ）。" % topic
        count = 4 if n in FOUR_OPTION_MULTI else 5
        answer = multi_answers[(n - 41) % len(multi_answers)]
        if count == 4:
            answer = answer.replace("E", "").strip()
        analysis = "本题考查%s。选项%s正确。" % (topic, answer.replace(" ", ""))
        parts.append(question(n, stem, options_for(topic, count), answer, 2, analysis))

    parts.append("<p><b>三、案例分析题</b>（每题2分，共40分。每题的备选项中，有1个或1个以上符合题意）</p>\n")
    cases = {
        71: "<div class='case'>【案例一】甲有限责任公司由A、B、C三名股东出资设立，注册资本500万元。"
            "公司成立后，A未经其他股东同意将其股权转让给公司以外的D，B、C提出异议。</div>\n",
        81: "<div class='case'>【案例二】乙公司向丙银行借款300万元，以其厂房设定抵押，并由丁公司提供连带责任保证。"
            "借款到期后，乙公司无力清偿，丙银行诉至法院。</div>\n",
    }
    case_answers = ["A", "BC", "D", "ABD", "C"]
    for n in range(71, 91):
        if n in cases:
            parts.append(cases[n])
        topic = TOPICS[(n * 3) % len(TOPICS)]
        stem = "根据上述材料，关于%s，下列说法正确的是（ ）。" % topic
        answer = case_answers[(n - 71) % len(case_answers)]
        analysis = "本题结合案例考查%s，答案为%s。" % (topic, answer)
        parts.append(question(n, stem, options_for(topic, 4), answer, 2, analysis))

    parts.append("</div>\n<p>本试卷共90题，满分140分。</p>\n</body>\n</html>\n")
    with open("sample_page.html", "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    main()
