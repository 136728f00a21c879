<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ErrorBox</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>全部跳过</source>
        <translation>Skip all</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>ExportKinds</name>
    <message>
        <source>BMP 连续</source>
        <translation>BMP sequence</translation>
    </message>
    <message>
        <source>JPG 连续</source>
        <translation>JPG sequence</translation>
    </message>
    <message>
        <source>GIF 动画</source>
        <translation>GIF animation</translation>
    </message>
    <message>
        <source>AVI 剪辑</source>
        <translation>AVI clip</translation>
    </message>
    <message>
        <source>MP4 视频</source>
        <translation>MP4 video</translation>
    </message>
    <message>
        <source>WebM 视频</source>
        <translation>WebM video</translation>
    </message>
    <message>
        <source>WebP 动画</source>
        <translation>WebP animation</translation>
    </message>
    <message>
        <source>APNG 动画</source>
        <translation>APNG animation</translation>
    </message>
</context>
<context>
    <name>Failures</name>
    <message>
        <source>this is the picture itself</source>
        <translation>this is the picture itself</translation>
    </message>
    <message>
        <source>the test page would replace the picture</source>
        <translation>the test page would replace the picture</translation>
    </message>
    <message>
        <source>the test page would replace the exported file</source>
        <translation>the test page would replace the exported file</translation>
    </message>
    <message>
        <source>GIF image encoding error</source>
        <translation>GIF image encoding error</translation>
    </message>
    <message>
        <source>Wrong number of colors; must be a power of 2</source>
        <translation>Wrong number of colours; must be a power of 2</translation>
    </message>
    <message>
        <source>No GIF Data to write</source>
        <translation>No GIF data to write</translation>
    </message>
    <message>
        <source>Cannot change the Size of a GIF image</source>
        <translation>Cannot change the size of a GIF image</translation>
    </message>
    <message>
        <source>Failed to allocate memory for GIF DIB</source>
        <translation>Failed to allocate memory for the GIF bitmap</translation>
    </message>
    <message>
        <source>Invalid image dimensions</source>
        <translation>Invalid image dimensions</translation>
    </message>
    <message>
        <source>this is the overlay picture itself</source>
        <translation>this is the overlay picture itself</translation>
    </message>
    <message>
        <source>the test page would replace the overlay picture</source>
        <translation>the test page would replace the overlay picture</translation>
    </message>
    <message>
        <source>no row of the picture lies under the water line, so no water of its own can ripple; move the water line up</source>
        <translation>no row of the picture lies under the water line, so no water of its own can ripple; move the water line up</translation>
    </message>
    <message>
        <source>cannot write the file</source>
        <translation>cannot write the file</translation>
    </message>
    <message>
        <source>the file is already closed</source>
        <translation>the file is already closed</translation>
    </message>
    <message>
        <source>too many frames for one file</source>
        <translation>too many frames for one file</translation>
    </message>
    <message>
        <source>frames must be non-empty 24-bit pictures</source>
        <translation>frames must be non-empty 24-bit pictures</translation>
    </message>
    <message>
        <source>not enough memory for the water&apos;s fade or overlay</source>
        <translation>not enough memory for the water&apos;s fade or overlay</translation>
    </message>
    <message>
        <source>the frames are empty</source>
        <translation>the frames are empty</translation>
    </message>
    <message>
        <source>not enough memory for the frames</source>
        <translation>not enough memory for the frames</translation>
    </message>
    <message>
        <source>the file name has no extension</source>
        <translation>the file name has no extension</translation>
    </message>
    <message>
        <source>the file is cut short in its header</source>
        <translation>the file is cut short in its header</translation>
    </message>
    <message>
        <source>the file is cut short in its colour table</source>
        <translation>the file is cut short in its colour table</translation>
    </message>
    <message>
        <source>the header places the pixels outside the file</source>
        <translation>the header places the pixels outside the file</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>the file is cut short in its pixels</source>
        <translation>the file is cut short in its pixels</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>the picture is too large for a BMP file</source>
        <translation>the picture is too large for a BMP file</translation>
    </message>
    <message>
        <source>the picture is empty</source>
        <translation>the picture is empty</translation>
    </message>
    <message>
        <source>the palette picture has no colour table</source>
        <translation>the palette picture has no colour table</translation>
    </message>
    <message>
        <source>not an EPS file with a binary header and preview</source>
        <translation>not an EPS file with a binary header and preview</translation>
    </message>
    <message>
        <source>the EPS file has no TIFF preview</source>
        <translation>the EPS file has no TIFF preview</translation>
    </message>
    <message>
        <source>the EPS header places its TIFF preview outside the file</source>
        <translation>the EPS header places its TIFF preview outside the file</translation>
    </message>
    <message>
        <source>not enough memory for the picture</source>
        <translation>not enough memory for the picture</translation>
    </message>
    <message>
        <source>the picture takes longer to decode than a file of its size may</source>
        <translation>the picture takes longer to decode than a file of its size may</translation>
    </message>
    <message>
        <source>no picture could be decoded</source>
        <translation>no picture could be decoded</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>the picture is too large</translation>
    </message>
    <message>
        <source>cannot load the ImageMagick readers</source>
        <translation>cannot load the ImageMagick readers</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation>the file is cut short</translation>
    </message>
    <message>
        <source>the picture has no alpha channel (no transparent parts)</source>
        <translation>the picture has no alpha channel (no transparent parts)</translation>
    </message>
    <message>
        <source>not enough memory to decode the picture</source>
        <translation>not enough memory to decode the picture</translation>
    </message>
    <message>
        <source>not a PNG file</source>
        <translation>not a PNG file</translation>
    </message>
    <message>
        <source>cannot follow the symbolic link</source>
        <translation>cannot follow the symbolic link</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>cannot create the file</source>
        <translation>cannot create the file</translation>
    </message>
    <message>
        <source>write failed</source>
        <translation>write failed</translation>
    </message>
    <message>
        <source>read failed</source>
        <translation>read failed</translation>
    </message>
    <message>
        <source>cannot replace the file</source>
        <translation>cannot replace the file</translation>
    </message>
    <message>
        <source>cannot complete the file</source>
        <translation>cannot complete the file</translation>
    </message>
    <message>
        <source>the file is larger than 1 GiB</source>
        <translation>the file is larger than 1 GiB</translation>
    </message>
    <message>
        <source>the file shrank while it was read</source>
        <translation>the file shrank while it was read</translation>
    </message>
    <message>
        <source>cannot allocate a frame</source>
        <translation>cannot allocate a frame</translation>
    </message>
    <message>
        <source>cannot set up the stream</source>
        <translation>cannot set up the stream</translation>
    </message>
    <message>
        <source>cannot write a frame</source>
        <translation>cannot write a frame</translation>
    </message>
    <message>
        <source>cannot load the video encoders</source>
        <translation>cannot load the video encoders</translation>
    </message>
    <message>
        <source>the file is already complete</source>
        <translation>the file is already complete</translation>
    </message>
    <message>
        <source>a frame is not a 24-bit picture</source>
        <translation>a frame is not a 24-bit picture</translation>
    </message>
    <message>
        <source>no frame to write</source>
        <translation>no frame to write</translation>
    </message>
    <message>
        <source>the file was measured and dropped</source>
        <translation>the file was measured and dropped</translation>
    </message>
    <message>
        <source>libwebp failed</source>
        <translation>libwebp failed</translation>
    </message>
    <message>
        <source>the installed libwebp does not match its headers</source>
        <translation>the installed libwebp does not match its headers</translation>
    </message>
    <message>
        <source>not enough memory for a WebP frame</source>
        <translation>not enough memory for a WebP frame</translation>
    </message>
    <message>
        <source>libwebp cannot encode a frame</source>
        <translation>libwebp cannot encode a frame</translation>
    </message>
    <message>
        <source>libwebp cannot complete the animation</source>
        <translation>libwebp cannot complete the animation</translation>
    </message>
    <message>
        <source>the file is damaged or beyond the size limits</source>
        <translation>the file is damaged or beyond the size limits</translation>
    </message>
</context>
<context>
    <name>ImageFormats</name>
    <message>
        <source>Icône</source>
        <translation>Icon</translation>
    </message>
    <message>
        <source>Metafile</source>
        <translation>Metafile</translation>
    </message>
    <message>
        <source>Portable map</source>
        <translation>Portable map</translation>
    </message>
</context>
<context>
    <name>KeyNames</name>
    <message>
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>Print Screen</source>
        <translation>Print Screen</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Num *</source>
        <translation>Num *</translation>
    </message>
    <message>
        <source>Num +</source>
        <translation>Num +</translation>
    </message>
    <message>
        <source>Num -</source>
        <translation>Num -</translation>
    </message>
    <message>
        <source>Num Del</source>
        <translation>Num Del</translation>
    </message>
    <message>
        <source>Num /</source>
        <translation>Num /</translation>
    </message>
    <message>
        <source>Num Lock</source>
        <translation>Num Lock</translation>
    </message>
    <message>
        <source>Scroll Lock</source>
        <translation>Scroll Lock</translation>
    </message>
    <message>
        <source>Left Windows</source>
        <translation>Left Windows</translation>
    </message>
    <message>
        <source>Right Windows</source>
        <translation>Right Windows</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>%1
The folder does not exist.</source>
        <translation>%1
The folder does not exist.</translation>
    </message>
</context>
<context>
    <name>vantel::GifChoicesGroup</name>
    <message>
        <source>设计</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>最佳</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>误差扩散</source>
        <translation>Error diffusion</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>有序</source>
        <translation>Ordered</translation>
    </message>
    <message>
        <source> GIF </source>
        <translation> GIF </translation>
    </message>
    <message>
        <source> 调色板 </source>
        <translation> Palette </translation>
    </message>
    <message>
        <source> 抖动 </source>
        <translation> Dither </translation>
    </message>
    <message>
        <source>优化</source>
        <translation>Optimise</translation>
    </message>
</context>
<context>
    <name>vantel::TAProposForm</name>
    <message>
        <source>关于 Vantel</source>
        <translation>About Vantel</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>vantel::TFrmExport</name>
    <message>
        <source>输出动画</source>
        <translation>Export animation</translation>
    </message>
    <message>
        <source>输出格式 :</source>
        <translation>Export format:</translation>
    </message>
    <message>
        <source>图像和倒影</source>
        <translation>Picture and reflection</translation>
    </message>
    <message>
        <source>只留有倒影</source>
        <translation>Reflection only</translation>
    </message>
    <message>
        <source>如果你只用于网页
那就输出GIF格式
使用16，32，64 色</source>
        <translation>If it is for web pages only,
export a GIF
with 16, 32 or 64 colours</translation>
    </message>
    <message>
        <source> 颜色数 </source>
        <translation> Colours </translation>
    </message>
    <message>
        <source>指引 :</source>
        <translation>Repeats:</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>CRF %1, lower is better (%2 by default)</source>
        <translation>CRF %1, lower is better (%2 by default)</translation>
    </message>
    <message>
        <source>%1, higher is better (%2 by default)</source>
        <translation>%1, higher is better (%2 by default)</translation>
    </message>
    <message>
        <source>; %1 is lossless</source>
        <translation>; %1 is lossless</translation>
    </message>
    <message>
        <source> 质量 </source>
        <translation> Quality </translation>
    </message>
    <message>
        <source>预计大小：正在计算…</source>
        <translation>Expected size: working it out…</translation>
    </message>
    <message>
        <source>预计大小：约 %1</source>
        <translation>Expected size: about %1</translation>
    </message>
    <message>
        <source>预计大小：无法估计</source>
        <translation>Expected size: cannot be estimated</translation>
    </message>
    <message>
        <source>预计大小：%1</source>
        <translation>Expected size: %1</translation>
    </message>
    <message>
        <source>%1 字节</source>
        <translation>%1 bytes</translation>
    </message>
</context>
<context>
    <name>vantel::TFrmVantel</name>
    <message>
        <source>Reflection generator</source>
        <translation>Reflection generator</translation>
    </message>
    <message>
        <source>Number of images<byte value="xd"/>making up animation</source>
        <translation>Number of frames<byte value="xd"/>making up the animation</translation>
    </message>
    <message>
        <source>Height of the reflection in proportion to<byte value="xd"/>the height of the original image</source>
        <translation>Height of the reflection in proportion to<byte value="xd"/>the height of the original image</translation>
    </message>
    <message>
        <source>Exporting image %1</source>
        <translation>Exporting frame %1</translation>
    </message>
    <message>
        <source>Stopping the export…</source>
        <translation>Stopping the export…</translation>
    </message>
    <message>
        <source>工具栏</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>打开按钮</source>
        <translation>Open button</translation>
    </message>
    <message>
        <source>动画按钮</source>
        <translation>Animation button</translation>
    </message>
    <message>
        <source>保存按钮</source>
        <translation>Save button</translation>
    </message>
    <message>
        <source>图像 :</source>
        <translation>Frames:</translation>
    </message>
    <message>
        <source>高度 (%) :</source>
        <translation>Height (%):</translation>
    </message>
    <message>
        <source>透视图</source>
        <translation>Perspective</translation>
    </message>
    <message>
        <source>倒影图</source>
        <translation>Regular</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>输出...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>动画</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>慢速</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>中等</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>快速</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>波纹类型</source>
        <translation>Ripple length</translation>
    </message>
    <message>
        <source>短波</source>
        <translation>Short</translation>
    </message>
    <message>
        <source>中波</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>长波</source>
        <translation>Long</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>官方网站</source>
        <translation>Official website</translation>
    </message>
    <message>
        <source>关于 Vantel</source>
        <translation>About Vantel</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <source>25%</source>
        <translation>25%</translation>
    </message>
    <message>
        <source>适合窗口</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Do you want to create HTML page for test ?</source>
        <translation>Do you want to create an HTML test page?</translation>
    </message>
    <message>
        <source>Saving folder :</source>
        <translation>Save to folder:</translation>
    </message>
    <message>
        <source>%1; choose another name to export to</source>
        <translation>%1; choose another name to export to</translation>
    </message>
    <message>
        <source>Export stopped: %1 of %2 images written</source>
        <translation>Export stopped: %1 of %2 frames written</translation>
    </message>
    <message>
        <source>Export stopped: no file was written</source>
        <translation>Export stopped: no file was written</translation>
    </message>
    <message>
        <source>%1; choose another folder</source>
        <translation>%1; choose another folder</translation>
    </message>
    <message>
        <source>800%</source>
        <translation>800%</translation>
    </message>
    <message>
        <source>400%</source>
        <translation>400%</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200%</translation>
    </message>
    <message>
        <source>水面(&amp;W)</source>
        <translation>&amp;Water</translation>
    </message>
    <message>
        <source>水面设置...</source>
        <translation>Water settings...</translation>
    </message>
    <message>
        <source>没有足够的内存用于淡出或前景图。</source>
        <translation>Not enough memory for the fade or the overlay.</translation>
    </message>
    <message>
        <source>%1 already exists in %2. Replace it?</source>
        <translation>%1 already exists in %2. Replace it?</translation>
    </message>
    <message>
        <source>%1 files such as %2 already exist in %3. Replace them?</source>
        <translation>%1 files such as %2 already exist in %3. Replace them?</translation>
    </message>
    <message>
        <source>Export stopped once %1 was complete; it stays</source>
        <translation>Export stopped once %1 was complete; the file stays</translation>
    </message>
    <message>
        <source>Esc 停止</source>
        <translation>Esc to stop</translation>
    </message>
</context>
<context>
    <name>vantel::WaterDialog</name>
    <message>
        <source>水面颜色</source>
        <translation>Water colour</translation>
    </message>
    <message>
        <source>打开前景图</source>
        <translation>Open an overlay</translation>
    </message>
    <message>
        <source>PNG 图像 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>水面设置</source>
        <translation>Water settings</translation>
    </message>
    <message>
        <source>水位线 (行) :</source>
        <translation>Water line (rows):</translation>
    </message>
    <message>
        <source>倒影</source>
        <translation>Reflection</translation>
    </message>
    <message>
        <source>原有水面</source>
        <translation>The picture&apos;s own water</translation>
    </message>
    <message>
        <source>水面 :</source>
        <translation>Water:</translation>
    </message>
    <message>
        <source>强度 (%) :</source>
        <translation>Strength (%):</translation>
    </message>
    <message>
        <source>波长 (行) :</source>
        <translation>Wavelength (rows):</translation>
    </message>
    <message>
        <source>淡出 (%) :</source>
        <translation>Fade (%):</translation>
    </message>
    <message>
        <source>颜色 :</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>前景图 :</source>
        <translation>Overlay:</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>(无)</source>
        <translation>(none)</translation>
    </message>
</context>
<context>
    <name>vantel::WaterLineMark</name>
    <message>
        <source>拖动水位线</source>
        <translation>Drag the water line</translation>
    </message>
</context>
</TS>
