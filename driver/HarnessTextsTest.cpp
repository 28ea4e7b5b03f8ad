#include "driver/HarnessTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nimbra {
namespace {

// Splits at CR LF; a text that does not end in CR LF gets a final "<unterminated>" entry.
std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const std::string::size_type end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back("<unterminated>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

struct HarnessCase {
    const char* label;
    std::string text;
    size_t size;
    size_t lineCount;
    size_t includeLine;   // 1-based
    std::vector<std::pair<size_t, std::string>> exactLines;
};

TEST(HarnessTexts, AreByteExact)
{
    const std::string openPass = "    {" + std::string(10, ' ');
    const HarnessCase cases[] = {
        {"vertex", vertexHarness, 679, 35, 8,
         {{1, "#pragma pack_matrix (row_major)"},
          {11, "    if( runTest() )"},
          {12, "\t\treturn vPos;"},
          {13, "\telse"},
          {14, "\t\treturn float4(0,0,0,1);"},
          {18, "{ "},
          {19, "\treturn float4(0,1,0,1);"},
          {25, openPass},
          {28, "        PixelShader  = compile ps_3_sw PsMain();"},
          {35, ""}}},
        {"pixel", pixelHarness, 682, 36, 13,
         {{1, "#pragma pack_matrix (row_major)"},
          {9, "    return vPos;"},
          {15, "{ "},
          {16, "\tif( runTest() )"},
          {17, "\t\treturn float4(0,1,0,1);"},
          {19, "\t\treturn float4(1,0,0,1);\t"},
          {25, openPass},
          {28, "        PixelShader  = compile ps_3_sw PsMain();"},
          {35, ""},
          {36, ""}}},
    };
    for (const HarnessCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.size, c.text.size());
        // Every line ends in CR LF: no stray CR or LF inside a line.
        const std::vector<std::string> lines = crlfLines(c.text);
        ASSERT_EQ(c.lineCount, lines.size());
        for (const std::string& line : lines)
            EXPECT_EQ(std::string::npos, line.find_first_of("\r\n")) << line;

        const std::string placeholder = kTestFilePlaceholder;
        const std::string::size_type first = c.text.find(placeholder);
        ASSERT_NE(std::string::npos, first);
        EXPECT_EQ(std::string::npos, c.text.find(placeholder, first + 1));
        EXPECT_EQ("#include \"__thetest.fx\"", lines[c.includeLine - 1]);
        EXPECT_EQ("bool runTest();", lines[c.includeLine - 2]);

        for (const auto& exact : c.exactLines)
            EXPECT_EQ(exact.second, lines[exact.first - 1]) << "line " << exact.first;
    }
}

TEST(HarnessTexts, ShareTheTechniqueThatPicksProgramsByBackend)
{
    const std::vector<std::string> vertex = crlfLines(vertexHarness);
    const std::vector<std::string> pixel = crlfLines(pixelHarness);
    // Lines 22 to 34 are the technique in both harnesses.
    for (size_t i = 21; i < 34; ++i)
        EXPECT_EQ(vertex[i], pixel[i]) << "line " << i + 1;
    EXPECT_EQ("technique Basic", vertex[21]);
    EXPECT_EQ("        #ifdef NIMBRA_DIRECTX", vertex[25]);
    EXPECT_EQ("        VertexProgram = compile arbvp1 VsMain();", vertex[29]);
    EXPECT_EQ("        FragmentProgram = compile arbfp1 PsMain();", vertex[30]);
}

} // namespace
} // namespace nimbra
