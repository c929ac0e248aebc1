#include "engine/image.h"

#include "engine/engine.h"
#include "engine/sprite.h"

namespace engine {

namespace {
constexpr double kMissingSize = 64;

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
    if (!texture_ || !texture_->valid()) texture_ = r.texture(path_);
    r.drawTexture(*texture_, nullptr, boundsLeft(), boundsTop(), width(), height(), m, tint, a);
}

ImageRef newImageRect(Group* parent, const std::string& path, double w, double h) {
    TextureRef t = Engine::get().renderer().textureAhead(path);
    return place(parent, std::make_shared<Image>(path, std::move(t), w, h));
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
