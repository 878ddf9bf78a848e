/*
 * Checks the user font's family, weight and size, and that a font made bold italic reports that
 * style back.
 */
#include "viewer/widgets/look.h"

#include <gtest/gtest.h>

TEST(ViewerLook, UserFontIsSerifBold14) {
  const QFont font = QxFont::GetUserFont();
  EXPECT_EQ(font.family(), QString("Serif"));
  EXPECT_TRUE(font.bold());
  EXPECT_EQ(font.pointSize(), 14);
  EXPECT_EQ(QxFont::GetStyleOfFont(QxFont::MakeFont("Serif", QxFont::Style::BoldItalic, 9)),
            QxFont::Style::BoldItalic);
}
