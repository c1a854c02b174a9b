#pragma once

// The switches of the labels, read once when a batch starts so that every label of
// the batch is made the same way.
struct LabelOptions
{
    bool decimalSuffix = true; // 是否需要端口号: a decimal label appends "%02d" of the port
    bool hexSuffix = true;     // FF二维码是否带FF: a hex label appends "%02x" of the port
    bool borderless = true;    // 无边框二维码: the borderless label is in use
    bool savePictures = true;  // 是否保存二维码图片: each label is written as a JPG file
};
