<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ErrorBox</name>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>全部跳过</source>
        <translation>全部跳过</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>ExportKinds</name>
    <message>
        <source>BMP 连续</source>
        <translation>BMP 连续</translation>
    </message>
    <message>
        <source>JPG 连续</source>
        <translation>JPG 连续</translation>
    </message>
    <message>
        <source>GIF 动画</source>
        <translation>GIF 动画</translation>
    </message>
    <message>
        <source>AVI 剪辑</source>
        <translation>AVI 剪辑</translation>
    </message>
    <message>
        <source>MP4 视频</source>
        <translation>MP4 视频</translation>
    </message>
    <message>
        <source>WebM 视频</source>
        <translation>WebM 视频</translation>
    </message>
    <message>
        <source>WebP 动画</source>
        <translation>WebP 动画</translation>
    </message>
    <message>
        <source>APNG 动画</source>
        <translation>APNG 动画</translation>
    </message>
</context>
<context>
    <name>Failures</name>
    <message>
        <source>this is the picture itself</source>
        <translation>这就是原图本身</translation>
    </message>
    <message>
        <source>the test page would replace the picture</source>
        <translation>测试网页会覆盖原图</translation>
    </message>
    <message>
        <source>the test page would replace the exported file</source>
        <translation>测试网页会覆盖输出的文件</translation>
    </message>
    <message>
        <source>GIF image encoding error</source>
        <translation>GIF 图像编码错误</translation>
    </message>
    <message>
        <source>Wrong number of colors; must be a power of 2</source>
        <translation>颜色数错误；必须是 2 的幂</translation>
    </message>
    <message>
        <source>No GIF Data to write</source>
        <translation>没有可写入的 GIF 数据</translation>
    </message>
    <message>
        <source>Cannot change the Size of a GIF image</source>
        <translation>无法更改 GIF 图像的尺寸</translation>
    </message>
    <message>
        <source>Failed to allocate memory for GIF DIB</source>
        <translation>无法为 GIF 位图分配内存</translation>
    </message>
    <message>
        <source>Invalid image dimensions</source>
        <translation>图像尺寸无效</translation>
    </message>
    <message>
        <source>this is the overlay picture itself</source>
        <translation>这就是前景图本身</translation>
    </message>
    <message>
        <source>the test page would replace the overlay picture</source>
        <translation>测试网页会覆盖前景图</translation>
    </message>
    <message>
        <source>no row of the picture lies under the water line, so no water of its own can ripple; move the water line up</source>
        <translation>水位线以下没有图像的行，原有水面无从起波纹；请把水位线上移</translation>
    </message>
    <message>
        <source>cannot write the file</source>
        <translation>无法写入文件</translation>
    </message>
    <message>
        <source>the file is already closed</source>
        <translation>文件已经关闭</translation>
    </message>
    <message>
        <source>too many frames for one file</source>
        <translation>动画的图像太多，一个文件容纳不下</translation>
    </message>
    <message>
        <source>frames must be non-empty 24-bit pictures</source>
        <translation>动画的图像必须是非空的 24 位图像</translation>
    </message>
    <message>
        <source>not enough memory for the water&apos;s fade or overlay</source>
        <translation>没有足够的内存用于淡出或前景图</translation>
    </message>
    <message>
        <source>the frames are empty</source>
        <translation>动画的图像为空</translation>
    </message>
    <message>
        <source>not enough memory for the frames</source>
        <translation>没有足够的内存用于动画的图像</translation>
    </message>
    <message>
        <source>the file name has no extension</source>
        <translation>文件名没有扩展名</translation>
    </message>
    <message>
        <source>the file is cut short in its header</source>
        <translation>文件在文件头处被截断</translation>
    </message>
    <message>
        <source>the file is cut short in its colour table</source>
        <translation>文件在颜色表处被截断</translation>
    </message>
    <message>
        <source>the header places the pixels outside the file</source>
        <translation>文件头指定的像素数据位置在文件之外</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>the file is cut short in its pixels</source>
        <translation>文件在像素数据处被截断</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>文件为空</translation>
    </message>
    <message>
        <source>the picture is too large for a BMP file</source>
        <translation>图像太大，BMP 文件容纳不下</translation>
    </message>
    <message>
        <source>the picture is empty</source>
        <translation>图像为空</translation>
    </message>
    <message>
        <source>the palette picture has no colour table</source>
        <translation>调色板图像没有颜色表</translation>
    </message>
    <message>
        <source>not an EPS file with a binary header and preview</source>
        <translation>不是带二进制文件头和预览的 EPS 文件</translation>
    </message>
    <message>
        <source>the EPS file has no TIFF preview</source>
        <translation>该 EPS 文件没有 TIFF 预览</translation>
    </message>
    <message>
        <source>the EPS header places its TIFF preview outside the file</source>
        <translation>EPS 文件头指定的 TIFF 预览位置在文件之外</translation>
    </message>
    <message>
        <source>not enough memory for the picture</source>
        <translation>没有足够的内存用于图像</translation>
    </message>
    <message>
        <source>the picture takes longer to decode than a file of its size may</source>
        <translation>解码图像所用的时间超出了同样大小的文件应有的时间</translation>
    </message>
    <message>
        <source>no picture could be decoded</source>
        <translation>无法解码出任何图像</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>图像太大</translation>
    </message>
    <message>
        <source>cannot load the ImageMagick readers</source>
        <translation>无法加载图像读取模块</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation>文件被截断</translation>
    </message>
    <message>
        <source>the picture has no alpha channel (no transparent parts)</source>
        <translation>图像没有透明度通道（没有透明的部分）</translation>
    </message>
    <message>
        <source>not enough memory to decode the picture</source>
        <translation>没有足够的内存来解码图像</translation>
    </message>
    <message>
        <source>not a PNG file</source>
        <translation>不是 PNG 文件</translation>
    </message>
    <message>
        <source>cannot follow the symbolic link</source>
        <translation>无法解析符号链接</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>cannot create the file</source>
        <translation>无法创建文件</translation>
    </message>
    <message>
        <source>write failed</source>
        <translation>写入失败</translation>
    </message>
    <message>
        <source>read failed</source>
        <translation>读取失败</translation>
    </message>
    <message>
        <source>cannot replace the file</source>
        <translation>无法替换文件</translation>
    </message>
    <message>
        <source>cannot complete the file</source>
        <translation>无法写完文件</translation>
    </message>
    <message>
        <source>the file is larger than 1 GiB</source>
        <translation>文件大于 1 GiB</translation>
    </message>
    <message>
        <source>the file shrank while it was read</source>
        <translation>文件在读取过程中变小了</translation>
    </message>
    <message>
        <source>cannot allocate a frame</source>
        <translation>无法为动画的一幅图像分配内存</translation>
    </message>
    <message>
        <source>cannot set up the stream</source>
        <translation>无法建立视频流</translation>
    </message>
    <message>
        <source>cannot write a frame</source>
        <translation>无法写入动画的一幅图像</translation>
    </message>
    <message>
        <source>cannot load the video encoders</source>
        <translation>无法加载视频编码器</translation>
    </message>
    <message>
        <source>the file is already complete</source>
        <translation>文件已经写完</translation>
    </message>
    <message>
        <source>a frame is not a 24-bit picture</source>
        <translation>动画的一幅图像不是 24 位图像</translation>
    </message>
    <message>
        <source>no frame to write</source>
        <translation>没有可写入的图像</translation>
    </message>
    <message>
        <source>the file was measured and dropped</source>
        <translation>文件已测量并丢弃</translation>
    </message>
    <message>
        <source>libwebp failed</source>
        <translation>WebP 库出错</translation>
    </message>
    <message>
        <source>the installed libwebp does not match its headers</source>
        <translation>已安装的 WebP 库与其头文件不符</translation>
    </message>
    <message>
        <source>not enough memory for a WebP frame</source>
        <translation>没有足够的内存用于 WebP 动画的一幅图像</translation>
    </message>
    <message>
        <source>libwebp cannot encode a frame</source>
        <translation>WebP 库无法编码动画的一幅图像</translation>
    </message>
    <message>
        <source>libwebp cannot complete the animation</source>
        <translation>WebP 库无法完成动画</translation>
    </message>
    <message>
        <source>the file is damaged or beyond the size limits</source>
        <translation>文件已损坏或超出了大小限制</translation>
    </message>
</context>
<context>
    <name>ImageFormats</name>
    <message>
        <source>Icône</source>
        <translation>图标</translation>
    </message>
    <message>
        <source>Metafile</source>
        <translation>图元文件</translation>
    </message>
    <message>
        <source>Portable map</source>
        <translation>便携式位图</translation>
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
        <translation>打印屏幕</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>菜单</translation>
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
        <translation>左 Windows</translation>
    </message>
    <message>
        <source>Right Windows</source>
        <translation>右 Windows</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>%1
The folder does not exist.</source>
        <translation>%1
该文件夹不存在。</translation>
    </message>
</context>
<context>
    <name>vantel::GifChoicesGroup</name>
    <message>
        <source>设计</source>
        <translation>设计</translation>
    </message>
    <message>
        <source>最佳</source>
        <translation>最佳</translation>
    </message>
    <message>
        <source>误差扩散</source>
        <translation>误差扩散</translation>
    </message>
    <message>
        <source>无</source>
        <translation>无</translation>
    </message>
    <message>
        <source>有序</source>
        <translation>有序</translation>
    </message>
    <message>
        <source> GIF </source>
        <translation> GIF </translation>
    </message>
    <message>
        <source> 调色板 </source>
        <translation> 调色板 </translation>
    </message>
    <message>
        <source> 抖动 </source>
        <translation> 抖动 </translation>
    </message>
    <message>
        <source>优化</source>
        <translation>优化</translation>
    </message>
</context>
<context>
    <name>vantel::TAProposForm</name>
    <message>
        <source>关于 Vantel</source>
        <translation>关于 Vantel</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>vantel::TFrmExport</name>
    <message>
        <source>输出动画</source>
        <translation>输出动画</translation>
    </message>
    <message>
        <source>输出格式 :</source>
        <translation>输出格式 :</translation>
    </message>
    <message>
        <source>图像和倒影</source>
        <translation>图像和倒影</translation>
    </message>
    <message>
        <source>只留有倒影</source>
        <translation>只留有倒影</translation>
    </message>
    <message>
        <source>如果你只用于网页
那就输出GIF格式
使用16，32，64 色</source>
        <translation>如果你只用于网页
那就输出GIF格式
使用16，32，64 色</translation>
    </message>
    <message>
        <source> 颜色数 </source>
        <translation> 颜色数 </translation>
    </message>
    <message>
        <source>指引 :</source>
        <translation>指引 :</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 到 %2</translation>
    </message>
    <message>
        <source>CRF %1, lower is better (%2 by default)</source>
        <translation>恒定质量因子 %1，数值越小画质越好（默认为 %2）</translation>
    </message>
    <message>
        <source>%1, higher is better (%2 by default)</source>
        <translation>%1，数值越大画质越好（默认为 %2）</translation>
    </message>
    <message>
        <source>; %1 is lossless</source>
        <translation>；%1 为无损</translation>
    </message>
    <message>
        <source> 质量 </source>
        <translation> 质量 </translation>
    </message>
    <message>
        <source>预计大小：正在计算…</source>
        <translation>预计大小：正在计算…</translation>
    </message>
    <message>
        <source>预计大小：约 %1</source>
        <translation>预计大小：约 %1</translation>
    </message>
    <message>
        <source>预计大小：无法估计</source>
        <translation>预计大小：无法估计</translation>
    </message>
    <message>
        <source>预计大小：%1</source>
        <translation>预计大小：%1</translation>
    </message>
    <message>
        <source>%1 字节</source>
        <translation>%1 字节</translation>
    </message>
</context>
<context>
    <name>vantel::TFrmVantel</name>
    <message>
        <source>Reflection generator</source>
        <translation>倒影生成器</translation>
    </message>
    <message>
        <source>Number of images<byte value="xd"/>making up animation</source>
        <translation>组成动画的<byte value="xd"/>图像数量</translation>
    </message>
    <message>
        <source>Height of the reflection in proportion to<byte value="xd"/>the height of the original image</source>
        <translation>倒影高度占<byte value="xd"/>原图高度的比例</translation>
    </message>
    <message>
        <source>Exporting image %1</source>
        <translation>正在输出第 %1 幅图像</translation>
    </message>
    <message>
        <source>Stopping the export…</source>
        <translation>正在停止输出…</translation>
    </message>
    <message>
        <source>工具栏</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>打开按钮</source>
        <translation>打开按钮</translation>
    </message>
    <message>
        <source>动画按钮</source>
        <translation>动画按钮</translation>
    </message>
    <message>
        <source>保存按钮</source>
        <translation>保存按钮</translation>
    </message>
    <message>
        <source>图像 :</source>
        <translation>图像 :</translation>
    </message>
    <message>
        <source>高度 (%) :</source>
        <translation>高度 (%) :</translation>
    </message>
    <message>
        <source>透视图</source>
        <translation>透视图</translation>
    </message>
    <message>
        <source>倒影图</source>
        <translation>倒影图</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>打开...</translation>
    </message>
    <message>
        <source>输出...</source>
        <translation>输出...</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>选项(&amp;O)</translation>
    </message>
    <message>
        <source>动画</source>
        <translation>动画</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>慢速</source>
        <translation>慢速</translation>
    </message>
    <message>
        <source>中等</source>
        <translation>中等</translation>
    </message>
    <message>
        <source>快速</source>
        <translation>快速</translation>
    </message>
    <message>
        <source>波纹类型</source>
        <translation>波纹类型</translation>
    </message>
    <message>
        <source>短波</source>
        <translation>短波</translation>
    </message>
    <message>
        <source>中波</source>
        <translation>中波</translation>
    </message>
    <message>
        <source>长波</source>
        <translation>长波</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>官方网站</source>
        <translation>官方网站</translation>
    </message>
    <message>
        <source>关于 Vantel</source>
        <translation>关于 Vantel</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>视图(&amp;V)</translation>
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
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Do you want to create HTML page for test ?</source>
        <translation>要创建用于测试的 HTML 网页吗？</translation>
    </message>
    <message>
        <source>Saving folder :</source>
        <translation>保存到文件夹：</translation>
    </message>
    <message>
        <source>%1; choose another name to export to</source>
        <translation>%1；请另选一个输出文件名</translation>
    </message>
    <message>
        <source>Export stopped: %1 of %2 images written</source>
        <translation>输出已停止：已写入 %1 幅图像（共 %2 幅）</translation>
    </message>
    <message>
        <source>Export stopped: no file was written</source>
        <translation>输出已停止：未写入任何文件</translation>
    </message>
    <message>
        <source>%1; choose another folder</source>
        <translation>%1；请另选一个文件夹</translation>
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
        <translation>水面(&amp;W)</translation>
    </message>
    <message>
        <source>水面设置...</source>
        <translation>水面设置...</translation>
    </message>
    <message>
        <source>没有足够的内存用于淡出或前景图。</source>
        <translation>没有足够的内存用于淡出或前景图。</translation>
    </message>
    <message>
        <source>%1 already exists in %2. Replace it?</source>
        <translation>%2 中已有 %1。要替换它吗？</translation>
    </message>
    <message>
        <source>%1 files such as %2 already exist in %3. Replace them?</source>
        <translation>%3 中已有 %1 个文件（例如 %2）。要替换它们吗？</translation>
    </message>
    <message>
        <source>Export stopped once %1 was complete; it stays</source>
        <translation>输出在 %1 完成后才停止；该文件保留</translation>
    </message>
    <message>
        <source>Esc 停止</source>
        <translation>Esc 停止</translation>
    </message>
</context>
<context>
    <name>vantel::WaterDialog</name>
    <message>
        <source>水面颜色</source>
        <translation>水面颜色</translation>
    </message>
    <message>
        <source>打开前景图</source>
        <translation>打开前景图</translation>
    </message>
    <message>
        <source>PNG 图像 (*.png)</source>
        <translation>PNG 图像 (*.png)</translation>
    </message>
    <message>
        <source>水面设置</source>
        <translation>水面设置</translation>
    </message>
    <message>
        <source>水位线 (行) :</source>
        <translation>水位线 (行) :</translation>
    </message>
    <message>
        <source>倒影</source>
        <translation>倒影</translation>
    </message>
    <message>
        <source>原有水面</source>
        <translation>原有水面</translation>
    </message>
    <message>
        <source>水面 :</source>
        <translation>水面 :</translation>
    </message>
    <message>
        <source>强度 (%) :</source>
        <translation>强度 (%) :</translation>
    </message>
    <message>
        <source>波长 (行) :</source>
        <translation>波长 (行) :</translation>
    </message>
    <message>
        <source>淡出 (%) :</source>
        <translation>淡出 (%) :</translation>
    </message>
    <message>
        <source>颜色 :</source>
        <translation>颜色 :</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>打开...</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>前景图 :</source>
        <translation>前景图 :</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>(无)</source>
        <translation>(无)</translation>
    </message>
</context>
<context>
    <name>vantel::WaterLineMark</name>
    <message>
        <source>拖动水位线</source>
        <translation>拖动水位线</translation>
    </message>
</context>
</TS>
