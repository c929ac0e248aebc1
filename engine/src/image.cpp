#include "engine/image.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/sprite.h"

namespace engine {

namespace {
constexpr double kMissingSize = 64;
// A drawing up to this many pixels larger than its texture (a rounding, a sixteenth's step) does
// not make it again.
constexpr double kSizeSlack = 1;

// Pixels stepped up to the next sixteenth of their count's power-of-two scale, so that a picture
// drawn a little larger (a press, a pulse) does not make its texture again at every frame.
double stepped(double px) {
    if (px <= 16) return std::ceil(px);
    const double unit = std::exp2(std::floor(std::log2(px))) / 16;
    return std::ceil(px / unit) * unit;
}

ImageRef place(Group* parent, ImageRef img) {
    Group* p = parent ? parent : Engine::get().defaultParent();
    if (p) p->insert(img);
    return img;
}
}  // namespace

Image::Image(std::string path, TextureRef texture, double w, double h)
    : path_(std::move(path)), texture_(std::move(texture)) {
    setSize(w, h);
}

void Image::draw(Renderer& r, const Affine& m, float alphaMul) const {
    float a = alphaMul * alpha;
    if (a <= 0) return;
    if (sheet_) {
        sheet_->drawFrame(r, frame_, boundsLeft(), boundsTop(), width(), height(), m, tint, a);
        return;
    }
    if (texture_ && texture_->loading()) {
        // Made only once it shows: a picture off the screen goes on loading ahead.
        if (r.culled(boundsLeft(), boundsTop(), width(), height(), m)) return;
        r.finishLoading(*texture_);
        if (r.probing()) return;  // made after the look at the whole frame
    }
    if (sized_ && width() != 0 && height() != 0 && !(texture_ && texture_->placeholder())) {
        // Drawn larger than its texture holds (and the file has more): made again at that size.
        const double needW = std::hypot(m.a, m.b) * std::fabs(width());
        const double needH = std::hypot(m.c, m.d) * std::fabs(height());
        const bool whole = texture_ && texture_->cacheKey() == path_;
        if (!whole && (!texture_ || !texture_->valid() || needW > texture_->width() + kSizeSlack ||
                       needH > texture_->height() + kSizeSlack)) {
            if (r.culled(boundsLeft(), boundsTop(), width(), height(), m)) return;
            const double w = std::max(needW, texture_ ? double(texture_->width()) : 0.0);
            const double h = std::max(needH, texture_ ? double(texture_->height()) : 0.0);
            texture_ = r.sizedTexture(path_, stepped(w), stepped(h));
        }
    }
    if (!texture_ || !texture_->valid()) texture_ = r.texture(path_);
    r.drawTexture(*texture_, nullptr, boundsLeft(), boundsTop(), width(), height(), m, tint, a);
}

TextureRef imageRectTextureAhead(Renderer& r, const std::string& path, double w, double h) {
    const double k = r.nextPixelScale();
    return r.sizedTextureAhead(path, std::ceil(std::fabs(w) * k - 1e-6), std::ceil(std::fabs(h) * k - 1e-6));
}

ImageRef newImageRect(Group* parent, const std::string& path, double w, double h) {
    TextureRef t = imageRectTextureAhead(Engine::get().renderer(), path, w, h);
    auto img = std::make_shared<Image>(path, std::move(t), w, h);
    img->sized_ = true;
    return place(parent, img);
}

ImageRef newImage(Group* parent, const std::string& path) {
    TextureRef t = Engine::get().renderer().textureAhead(path);
    double w = t->placeholder() ? kMissingSize : t->width();
    double h = t->placeholder() ? kMissingSize : t->height();
    return place(parent, std::make_shared<Image>(path, std::move(t), w, h));
}

ImageRef newSheetImage(Group* parent, const SheetRef& sheet, int frame) {
    double w = kMissingSize, h = kMissingSize;
    if (sheet && frame >= 1 && frame <= sheet->frameCount()) {
        w = sheet->frame(frame).width;
        h = sheet->frame(frame).height;
    }
    auto img = std::make_shared<Image>(sheet ? sheet->path() : std::string(), nullptr, w, h);
    img->sheet_ = sheet;
    img->frame_ = frame;
    return place(parent, img);
}

std::optional<std::pair<int, int>> imageFileSize(const std::string& path) {
    return Engine::get().renderer().imageSize(path);
}

}  // namespace engine
