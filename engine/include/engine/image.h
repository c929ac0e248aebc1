#pragma once
// Images from PNG files (through the renderer's texture cache), drawn at a given size or at the
// file's own pixel size, optionally tinted (a colour multiply). A file that cannot be read draws
// a magenta checker at the image's size instead, logs once and never fails.
// An image's picture is decoded ahead by the renderer's worker (Renderer::textureAhead) from the
// moment the image is made; its texture is made at the latest when it is first drawn on screen.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/display.h"
#include "engine/renderer.h"

namespace engine {

class ImageSheet;

class Image : public DisplayObject {
public:
    Image(std::string path, TextureRef texture, double w, double h);
    const std::string& path() const { return path_; }
    // True when the file could not be read (the checker is drawn).
    bool missing() const { return texture_ && texture_->placeholder(); }
    Color tint{1, 1, 1, 1};
    void draw(Renderer& r, const Affine& toScreen, float alpha) const override;

private:
    friend std::shared_ptr<Image> newSheetImage(Group*, const std::shared_ptr<ImageSheet>&, int);
    friend std::shared_ptr<Image> newImageRect(Group*, const std::string&, double, double);
    std::string path_;
    mutable TextureRef texture_;
    std::shared_ptr<ImageSheet> sheet_;  // set for an image of one sheet frame
    int frame_ = 0;
    bool sized_ = false;  // its texture is made at the size it is drawn at (newImageRect)
};

using ImageRef = std::shared_ptr<Image>;

// An image drawn at w × h content units, whatever the file's size. Its texture is made at the
// pixels that size is drawn at (never more than the file has), and made again, larger, when it is
// drawn larger.
ImageRef newImageRect(Group* parent, const std::string& path, double w, double h);
// The texture newImageRect asks for, decoded ahead: for a screen's list of pictures.
TextureRef imageRectTextureAhead(Renderer& r, const std::string& path, double w, double h);
// An image at its file's own size: width and height are its pixel size in content units (a file
// that cannot be read gives a 64 × 64 checker).
ImageRef newImage(Group* parent, const std::string& path);
// One frame of an image sheet as a still image, at the frame's size (1-based frame number).
ImageRef newSheetImage(Group* parent, const std::shared_ptr<ImageSheet>& sheet, int frame);
// Pixel size of an image file, or nothing when the file is not a readable image.
std::optional<std::pair<int, int>> imageFileSize(const std::string& path);

}  // namespace engine
