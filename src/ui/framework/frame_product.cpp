/*
 * Holds one program-wide product description in a function-local static, which stays empty until
 * the program installs its own.
 */
#include "ui/framework/frame_product.h"

namespace tactivo {
namespace {

FrameProduct& Installed() {
    static FrameProduct product;
    return product;
}

}  // namespace

void SetFrameProduct(FrameProduct product) { Installed() = std::move(product); }

const FrameProduct& CurrentFrameProduct() { return Installed(); }

}  // namespace tactivo
