/*
 * Links two font files into the program's read-only data and returns each one as its start pointer
 * and the byte count up to its end label.
 */
#include "resources/Fonts.h"
#include "resources/Embed.h"

ZK7_EMBED (zk7_sans_regular, ZK7_FONT_DIR "/LiberationSans-Regular.ttf")
ZK7_EMBED (zk7_sans_bold, ZK7_FONT_DIR "/LiberationSans-Bold.ttf")

EmbeddedData embeddedSansRegular()
{
    return { zk7_sans_regular_start, (size_t) (zk7_sans_regular_end - zk7_sans_regular_start) };
}
EmbeddedData embeddedSansBold()
{
    return { zk7_sans_bold_start, (size_t) (zk7_sans_bold_end - zk7_sans_bold_start) };
}
