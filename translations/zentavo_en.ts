<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../app/mainwindowui.cpp" line="+223"/>
        <source>ZentavoV0.38</source>
        <translation>ZentavoV0.38</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>域名:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开始值:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备识别码:</source>
        <translation>Device ID:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>隔离符号:</source>
        <translation>Separator:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>端口数量:</source>
        <translation>Ports:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备数量:</source>
        <translation>Devices:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否需要十进制</source>
        <translation>Decimal part</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否需要端口号</source>
        <translation>Port suffix</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>铁塔二维码</source>
        <translation>Tower code</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Norvane</source>
        <translation>Norvane</translation>
    </message>
    <message>
        <location line="-13"/>
        <source>公司名:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否保存二维码图片</source>
        <translation>Save QR pictures</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无边框二维码</source>
        <translation>Borderless</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>更换编号字体</source>
        <translation>Number font...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编号大小自适应</source>
        <translation>Fit number size</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>是否增加FF数据</source>
        <translation>Add FF codes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FF二维码是否带FF</source>
        <translation>FF suffix on FF</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>操作</source>
        <translation>Actions</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开始生成</source>
        <translation>Generate</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>二维码图片</source>
        <translation>QR label</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编号:1300146501</source>
        <translation>编号:1300146501</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1300146501</source>
        <translation>1300146501</translation>
    </message>
    <message>
        <location filename="../generation/batchcheck.cpp" line="+71"/>
        <source>设备编号最大为 %1，超过 16777215，十六进制设备码会重复。</source>
        <translation>The largest device number would be %1, above 16777215: hexadecimal device codes would repeat.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>最后一个设备编号是 %1，超过了设备编号的最大值 %2。</source>
        <translation>The last device number would be %1, above the largest device number, %2.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>设备 %1（整机）</source>
        <translation>device %1 (whole device)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设备 %1 的端口序号 %2</source>
        <translation>port index %2 of device %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>本批次中%1与%2的二维码内容相同（“%3”），两者无法区分。请缩小设备范围或减少端口数。</source>
        <translation>In this batch, %1 and %2 would carry the same QR code text (&quot;%3&quot;), so the two could not be told apart. Make the device range smaller or use fewer ports.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>编号“%1”不能用作图片的文件夹和文件名，请修改厂商代码“%2”。</source>
        <translation>The number &quot;%1&quot; cannot name a picture folder and file; change the vendor code &quot;%2&quot;.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编号“%1”不能用作图片的文件夹和文件名。</source>
        <translation>The number &quot;%1&quot; cannot name a picture folder and file.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>名称“%1”太长（%2 字节，文件夹和文件名最多 %3 字节），请缩短厂商代码。</source>
        <translation>The name &quot;%1&quot; is too long (%2 bytes; folder and file names hold at most %3 bytes): shorten the vendor code.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>名称“%1”太长（%2 字节，文件夹和文件名最多 %3 字节）。</source>
        <translation>The name &quot;%1&quot; is too long (%2 bytes; folder and file names hold at most %3 bytes).</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>域名</source>
        <translation>The domain</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>隔离符号</source>
        <translation>The separator</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>厂商代码</source>
        <translation>The vendor code</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1的第 %2 个字符是控制字符 %3（看不见，多为粘贴带入），请删除后再生成。</source>
        <translation>%1 has the control character %3 at position %2 (invisible, usually pasted in): remove it and start again.</translation>
    </message>
    <message>
        <location filename="../generation/outputfile.cpp" line="+57"/>
        <source>文件夹</source>
        <translation>a folder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>设备</source>
        <translation>a device</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>命名管道</source>
        <translation>a named pipe</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>套接字</source>
        <translation>a socket</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>特殊文件</source>
        <translation>a special file</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>%1 是%2，不是普通文件：不能写到这里，它保持原样。请另选一个文件名。</source>
        <translation>%1 is %2, not an ordinary file: nothing can be written there, and it is left as it is. Choose another file name.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>磁盘已满：文件 %1 未能写入。原有文件保持不变。</source>
        <translation>The disk is full: the file %1 could not be written. The file as it was is kept.</translation>
    </message>
    <message>
        <location line="+31"/>
        <location filename="../cli/listoutput.cpp" line="+32"/>
        <location filename="../cli/manifest.cpp" line="+98"/>
        <source>The file %1 could not be opened: %2</source>
        <translation>The file %1 could not be opened: %2</translation>
    </message>
    <message>
        <location line="-30"/>
        <location line="+78"/>
        <location filename="../cli/listoutput.cpp" line="+120"/>
        <source>The file %1 could not be written: %2</source>
        <translation>The file %1 could not be written: %2</translation>
    </message>
    <message>
        <location filename="../generation/labelnaming.cpp" line="+25"/>
        <source>编号:</source>
        <translation>编号:</translation>
    </message>
    <message>
        <location filename="../labels/labelbatch.cpp" line="+140"/>
        <source>图片已写入，但没能确认它们已保存到磁盘上（文件夹“%1”：%2）。断电或拔出存储设备可能使这批图片丢失，请检查磁盘后重新生成。</source>
        <translation>The pictures were written, but they could not be confirmed to be on the disk (folder &quot;%1&quot;: %2). A power cut or a removed drive may lose this batch&apos;s pictures: check the disk and make the batch again.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>批量生成已取消：停在设备 %1（已完成 %2 / %3 台设备，已写入 %4 张图片）。</source>
        <translation>The batch was cancelled at device %1 (%2 of %3 devices done, %4 pictures written).</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>列表只保留设备 %1 之前的 %2 行：从这台设备起，标签没有全部写入。</source>
        <translation>The list keeps only the %2 lines before device %1: from that device on, not all labels were written.</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>代码文本太长，二维码无法容纳（%1 字节）：
%2
批量生成已停止，此标签未保存。</source>
        <translation>The code text is too long for a QR code (%1 bytes):
%2
The batch has stopped; this label was not saved.</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>%1图片“%2”未能保存。批量生成已停止。</source>
        <translation>%1 The picture &quot;%2&quot; was not saved. The batch has stopped.</translation>
    </message>
    <message>
        <location filename="../labels/pictureroot.cpp" line="+51"/>
        <source>图片无法保存：以下文件夹都不能写入。
%1</source>
        <translation>The pictures cannot be saved: none of these folders can be written.
%1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>无法创建文件夹“%1”：那里已有一个同名的文件。</source>
        <translation>The folder &quot;%1&quot; cannot be made: a file of that name is in the way.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>无法创建文件夹“%1”：“%2”是一个文件，不是文件夹。</source>
        <translation>The folder &quot;%1&quot; cannot be made: &quot;%2&quot; is a file, not a folder.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>文件夹“%1”不能写入（没有写入权限或磁盘已满）。</source>
        <translation>The folder &quot;%1&quot; cannot be written (no write permission, or the disk is full).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>无法创建文件夹“%1”：文件夹“%2”不能写入（没有写入权限）。</source>
        <translation>The folder &quot;%1&quot; cannot be made: the folder &quot;%2&quot; cannot be written (no write permission).</translation>
    </message>
    <message>
        <location filename="../app/batchrun.cpp" line="+52"/>
        <source>替换已有的图片？</source>
        <translation>Replace the pictures that are there?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>替换这些图片，还是取消这个批次？</source>
        <translation>Replace these pictures, or cancel this batch?</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <location line="+111"/>
        <source>正在生成</source>
        <translation>Generating</translation>
    </message>
    <message>
        <location filename="../app/recorddialogs.cpp" line="+17"/>
        <source>进行中或中途退出</source>
        <translation>running, or ended mid-way</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>已完成</source>
        <translation>done</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>失败</source>
        <translation>failed</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>设备 %1 至 %2（%3，%4，%5，%6）</source>
        <translation>devices %1 to %2 (%3, %4, %5, %6)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>另有 %1 个批次</source>
        <translation>and %1 more batches</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>无法使用编号登记册，本批次的编号不能登记，也无法确认这些编号没有被其他工作站发放过。

建议先恢复登记册的连接再生成。仍要不登记就生成吗？</source>
        <translation>The record of issued numbers cannot be used: this batch's numbers cannot be recorded, and nothing can tell whether another station has issued them already.

Better bring the record back first. Make the batch anyway, without recording it?</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>不生成</source>
        <translation>Do not make it</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不登记，继续生成</source>
        <translation>Make it without recording</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_batch.cpp" line="+60"/>
        <location line="+41"/>
        <location filename="../app/mainwindow_listfile.cpp" line="+65"/>
        <location filename="../app/recorddialogs.cpp" line="-7"/>
        <source>登记册无法使用</source>
        <translation>Record of issued numbers not available</translation>
    </message>
    <message>
        <location line="-50"/>
        <location filename="../app/recorddialogs.cpp" line="+17"/>
        <source>编号已发放</source>
        <translation>Numbers issued already</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>从 %1 起已没有 %2 个连续未发放的编号（其他工作站刚刚登记了这些编号）。</source>
        <translation>From %1 on there are no %2 free device numbers in a row left (another station has just recorded them).</translation>
    </message>
    <message>
        <location filename="../app/recorddialogs.cpp" line="+1"/>
        <source>设备 %1 至 %2 中有编号已登记发放：

%3

可以取消、从下一个未发放的编号开始，或者填写原因后再次生成。</source>
        <translation>Some of devices %1 to %2 were issued already:

%3

Cancel, start at the next number that was not issued, or give a reason and write them again.</translation>
    </message>
    <message>
        <location filename="../app/batchrun.cpp" line="-110"/>
        <location line="+111"/>
        <location filename="../app/mainwindow_print.cpp" line="+65"/>
        <location filename="../app/recorddialogs.cpp" line="+6"/>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../app/recorddialogs.cpp" line="+2"/>
        <source>从 %1 开始</source>
        <translation>Start at %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+16"/>
        <source>再次生成</source>
        <translation>Write again</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>这些编号已经发放过。再次生成的原因：</source>
        <translation>These numbers were issued already. Why are they written again?</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>请填写原因：再次生成的编号与已发放的编号相同，登记册要记下为什么再次生成。
这些编号已经发放过。再次生成的原因：</source>
        <translation>A reason is needed: the numbers written again equal numbers issued already, and the record keeps why they were written again.
These numbers were issued already. The reason for writing them again:</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>登记册未能记下本批次的结果：%1</source>
        <translation>The record of issued numbers could not take this batch&apos;s end: %1</translation>
    </message>
    <message>
        <location filename="../app/progresstext.cpp" line="+18"/>
        <source>剩余时间：正在估算</source>
        <translation>Time left: estimating</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>剩余时间：约 %1</source>
        <translation>Time left: about %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>正在生成二维码标签……
设备：%1 / %2
已写入图片：%3</source>
        <translation>Generating QR labels...
Devices: %1 / %2
Pictures written: %3</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_batch.cpp" line="-6"/>
        <source>无法开始生成</source>
        <translation>Cannot start</translation>
    </message>
    <message>
        <location line="+48"/>
        <location filename="../app/recorddialogs.cpp" line="-99"/>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>生成失败</source>
        <translation>Batch failed</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_desktop.cpp" line="+62"/>
        <source>已生成 %1 台设备的二维码，未保存图片。</source>
        <translation>Codes of %1 devices made; no pictures saved.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>已写入 %1 张图片到 </source>
        <translation>Wrote %1 pictures to </translation>
    </message>
    <message>
        <location line="-23"/>
        <source>未完成：</source>
        <translation>Not finished: </translation>
    </message>
    <message>
        <location line="-1"/>
        <source>按 Ctrl+P 打印这批标签。</source>
        <translation>Press Ctrl+P to print this batch&apos;s labels.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>（在用户文件夹里）</source>
        <translation> (in your user folder)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>（尚未登记）</source>
        <translation> (not recorded yet)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>登记册无法使用，这批编号尚未登记：它们记在本工作站的日志 %1 里，登记册恢复后的下一批会把它们登记进去。</source>
        <translation>The record of issued numbers could not be used, so this batch&apos;s numbers are not recorded yet: they are kept in this station&apos;s journal %1, and the next batch that reaches the record enters them.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>程序所在的文件夹不能写入（安装的程序通常如此），所以图片放在你的用户文件夹里。</source>
        <translation>The program&apos;s own folder cannot be written (as is usual for an installed program), so the pictures are in your user folder.</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_listfile.cpp" line="-34"/>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>所有文件 (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>列表（%1 行）已保存到 </source>
        <translation>List (%1 lines) saved to </translation>
    </message>
    <message>
        <location filename="../pictures/labelexportfailure.cpp" line="+21"/>
        <source>“%1”是一个文件夹,不是文件</source>
        <translation>&quot;%1&quot; is a folder, not a file</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>“%1”是%2,不是普通文件,它保持原样</source>
        <translation>&quot;%1&quot; is %2, not an ordinary file, and is left as it is</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>“%1”是一个文件,不是文件夹</source>
        <translation>&quot;%1&quot; is a file, not a folder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>文件夹“%1”不存在</source>
        <translation>the folder &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>没有在文件夹“%1”中写入的权限</source>
        <translation>no permission to write in the folder &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>写入时出错,磁盘可能已满</source>
        <translation>writing failed; the disk may be full</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>新图片无法替换原有的同名文件</source>
        <translation>the new picture could not replace the old file of the same name</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>文件无法新建</source>
        <translation>the file could not be created</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>图片文件“%1”中的二维码纠错等级不对:应为 %2,读出的是 %3。</source>
        <translation>The QR code in the picture file &quot;%1&quot; has the wrong error-correction level: it should be %2, it reads %3.</translation>
    </message>
    <message>
        <location filename="../pictures/picturewrite.cpp" line="+27"/>
        <source>没有可用的 JPG 图片编码器</source>
        <translation>no JPG encoder is available</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>代码文本太长，二维码无法容纳，这张标签没有图片</source>
        <translation>the code text is too long for a QR symbol, so this label has no picture</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>图片无法编码为 JPG</source>
        <translation>the picture could not be encoded as JPG</translation>
    </message>
    <message>
        <location filename="../pictures/picturereadback.cpp" line="+72"/>
        <source>文件无法作为图片打开</source>
        <translation>the file cannot be opened as a picture</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>读不出其中的二维码</source>
        <translation>no QR code can be read from it</translation>
    </message>
    <message>
        <location filename="../pictures/labelexportfailure.cpp" line="-7"/>
        <source>无法保存图片文件“%1”:%2。</source>
        <translation>The picture file &quot;%1&quot; could not be saved: %2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>图片文件“%1”有误:%2。二维码应为“%3”。</source>
        <translation>The picture file &quot;%1&quot; is wrong: %2. Its QR code should be &quot;%3&quot;.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>图片文件“%1”中的二维码内容不对:应为“%2”,读出的是“%3”。</source>
        <translation>The QR code in the picture file &quot;%1&quot; is wrong: it should be &quot;%2&quot;, it reads &quot;%3&quot;.</translation>
    </message>
    <message>
        <location filename="../labels/batchrefusals.cpp" line="+288"/>
        <source>或者把纠错等级降为 %1（约 %2% 的二维码损坏仍可读出），URL 前缀就不必缩短。</source>
        <translation> Or lower the error correction to level %1 (a symbol still reads with about %2% of it damaged): then the URL prefix can stay as it is.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>代码文本太长，纠错等级 %1 的二维码无法容纳：
%2
这段代码文本有 %3 字节，</source>
        <translation>The code text is too long for a QR symbol at error-correction level %1:
%2
This code text has %3 bytes; </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>即使不用 URL 前缀也放不下。请缩短分隔符。</source>
        <translation>it does not fit even without a URL prefix. Shorten the separator.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>这批标签的这种代码文本最多 %1 字节才能放进二维码。请把 URL 前缀缩短至少 %2 个字符（现在是 %3 个字符，最多 %4 个字符）。</source>
        <translation>code texts of this kind fit a QR symbol with at most %1 bytes. Shorten the URL prefix by at least %2 characters (it has %3 characters now, at most %4).</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>二维码的模块太小，标签无法清楚地打印和扫描：这批标签中最长的代码文本需要纠错等级 %7、版本 %1 的二维码（%2 × %2 个模块），在 %3 × %3 像素的二维码区域里每个模块只有 %4 × %4 像素，至少要 %5 × %5 像素：
%6
</source>
        <translation>The QR modules would be too small to print and scan reliably: the longest code text of this batch needs a version %1 symbol at error-correction level %7 (%2 x %2 modules), which leaves each module %4 x %4 pixels in the %3 x %3 pixel symbol area, where at least %5 x %5 are needed:
%6
</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>即使不用 URL 前缀也不行。请缩短分隔符。</source>
        <translation>Not even without a URL prefix. Shorten the separator.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>要让模块至少有 %1 × %1 像素，这批标签的 URL 前缀最长 %2 个字符（现在是 %3 个字符）。</source>
        <translation>For modules of at least %1 x %1 pixels, the URL prefix of this batch may have at most %2 characters (it has %3 now).</translation>
    </message>
    <message>
        <location filename="../labels/labeltextrefusal.cpp" line="+28"/>
        <source>%1……（共 %2 个字符）</source>
        <translation>%1... (%2 characters in all)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>“%1”比标签上的位置宽，打印出来会被截掉（字体 %2 磅）。请勾选“编号大小自适应”，或换小一点的字体、更短的文字。</source>
        <translation>&quot;%1&quot; is wider than its place on the label and would be cut (font %2 pt). Check &quot;Fit number size&quot;, or choose a smaller font or a shorter text.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>“%1”太长，缩小到 %2 磅仍放不下标签上的位置。请缩短文字。</source>
        <translation>&quot;%1&quot; is too long: even at %2 pt it does not fit its place on the label. Shorten the text.</translation>
    </message>
    <message>
        <location filename="../labels/picturefolderlock.cpp" line="+26"/>
        <source>另一个批次正在向图片文件夹“%1”写入图片（进程 %2，主机 %3，程序 %4）。两个批次不能同时写入同一个文件夹：请等它结束后再生成。批量生成已停止，未写入任何图片。</source>
        <translation>Another batch is writing pictures into the picture folder &quot;%1&quot; (process %2, host %3, program %4). Two batches cannot write into one folder at once: wait until it has ended. The batch has stopped; no picture was written.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+1"/>
        <source>未知</source>
        <translation>unknown</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>无法锁定图片文件夹“%1”（锁文件“%2”无法创建）。批量生成已停止，未写入任何图片。</source>
        <translation>The picture folder &quot;%1&quot; could not be locked (the lock file &quot;%2&quot; could not be made). The batch has stopped; no picture was written.</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_print.cpp" line="-36"/>
        <source>标签 %1.pdf</source>
        <translation>Labels %1.pdf</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>标签 %1-%2.pdf</source>
        <translation>Labels %1-%2.pdf</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+39"/>
        <location filename="../print/labelprint.cpp" line="+220"/>
        <source>打印标签</source>
        <translation>Print labels</translation>
    </message>
    <message>
        <location line="-38"/>
        <source>还没有生成完成的批次：请先按“开始生成”生成标签，再按 Ctrl+P 打印。</source>
        <translation>No batch has been completed yet: make the labels with &quot;Generate&quot; first, then press Ctrl+P to print them.</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+34"/>
        <source>无法打印</source>
        <translation>Cannot print</translation>
    </message>
    <message>
        <location line="-27"/>
        <source>没有打印机</source>
        <translation>No printer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>这台电脑上没有设置打印机，标签无法直接打印。

可以把这批标签保存为 PDF 文件（与命令行 --pdf 相同的矢量页面），再用设置了打印机的电脑打印。</source>
        <translation>No printer is set up on this computer, so the labels cannot be printed directly.

You can save this batch&apos;s labels as a PDF file (the same vector pages as the command line&apos;s --pdf) and print it from a computer with a printer.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>保存为 PDF…</source>
        <translation>Save as PDF…</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>保存为 PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>%1 张标签（%2 页）已写入 </source>
        <translation>%1 labels (%2 pages) written to </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 张标签（%2 页）已发送到打印机“%3”。</source>
        <translation>%1 labels (%2 pages) sent to the printer &quot;%3&quot;.</translation>
    </message>
    <message>
        <location filename="../print/labeldocument.cpp" line="+100"/>
        <source>这个批次没有标签，没有可打印的内容。</source>
        <translation>This batch has no labels: there is nothing to print.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>标签尺寸 %1x%2 毫米太小：二维码的模块只有 %3 毫米，打印至少要 %4 毫米，而标签最大只能是 %5x%5 毫米。</source>
        <translation>The label size %1x%2 mm is too small: the QR code&apos;s modules are only %3 mm, and printing needs at least %4 mm, while a label can be at most %5x%5 mm.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>标签尺寸 %1x%2 毫米太小：二维码的模块只有 %3 毫米，打印至少要 %4 毫米。请把标签尺寸设为至少 %5x%6 毫米。</source>
        <translation>A label size of %1x%2 mm is too small: the QR modules would be only %3 mm, and printing needs at least %4 mm. Make the label at least %5x%6 mm.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>%1 纸（%2x%3 毫米）放不下 %4x%5 毫米的标签（页边距 上 %6、左 %7 毫米）：请缩小标签或页边距。</source>
        <translation>%1 paper (%2x%3 mm) does not hold a %4x%5 mm label (margins: top %6, left %7 mm): make the label or the margins smaller.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>标签间距 %1 毫米小于二维码的静区（4 个模块，%2 毫米），相邻标签会妨碍扫码：请把间距设为至少 %2 毫米。</source>
        <translation>A gap of %1 mm between labels is narrower than the QR quiet zone (4 modules, %2 mm), so neighbouring labels would hinder scanning: make the gap at least %2 mm.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 纸（%2x%3 毫米）放不下 %4 行 x %5 列 %6x%7 毫米的标签：需要 %8x%9 毫米（含页边距和间距）。</source>
        <translation>%1 paper (%2x%3 mm) does not hold %4 rows x %5 columns of %6x%7 mm labels: they need %8x%9 mm (with margins and gaps).</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>按要求在第 %1 张标签前停止。</source>
        <translation>Stopped as asked, before label %1.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>代码文本无法编码为二维码：
%1</source>
        <translation>The code text cannot be encoded as a QR symbol:
%1</translation>
    </message>
    <message>
        <location line="-28"/>
        <source>无法开始第 %1 页。</source>
        <translation>Page %1 could not be started.</translation>
    </message>
    <message>
        <location filename="../print/labelprint.cpp" line="-178"/>
        <source>无法写入 PDF 文件 %1：无法开始绘制页面。</source>
        <translation>The PDF file %1 could not be written: its pages could not be started.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>PDF 文件 %1 没有写入：%2</source>
        <translation>The PDF file %1 was not written: %2</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>无法为打印机“%1”准备页面：临时文件 %2 无法写入：%3</source>
        <translation>Could not prepare the pages for the printer &quot;%1&quot;: the temporary file %2 cannot be written: %3</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>找不到打印机“%1”。可用的打印机：%2</source>
        <translation>There is no printer &quot;%1&quot;. The printers: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>打印机“%1”已停止，不接收打印任务：请先在系统的打印机设置中恢复它。</source>
        <translation>The printer &quot;%1&quot; is stopped and takes no jobs: resume it in the system&apos;s printer settings first.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>打印机“%1”现在不接受打印任务（%2）：请先在系统的打印机设置中让它接受任务。</source>
        <translation>The printer “%1” does not accept print jobs now (%2): let it accept jobs in the system&apos;s printer settings first.</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+6"/>
        <source>PDF 无法写到标准输出：%1</source>
        <translation>The PDF could not be written to standard output: %1</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>（标准输出）</source>
        <translation>(standard output)</translation>
    </message>
    <message>
        <location line="-53"/>
        <source>打印到“%1”失败：%2</source>
        <translation>Printing to &quot;%1&quot; failed: %2</translation>
    </message>
    <message>
        <location filename="../print/labelprintoptions.cpp" line="+58"/>
        <source>标签尺寸“%1”无效：请写成 宽x高（毫米，大于 0，至多 %2），例如 53.4x34。</source>
        <translation>The label size &quot;%1&quot; is not valid: write it as WIDTHxHEIGHT (mm, above 0, at most %2), for example 53.4x34.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>纸张“%1”无效：只能是 A4 或 Letter。</source>
        <translation>The paper &quot;%1&quot; is not valid: only A4 or Letter.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1“%2”无效：请写 1 到 1000 的整数。</source>
        <translation>The %1 &quot;%2&quot; is not valid: write a whole number from 1 to 1000.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>行数</source>
        <translation>rows</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>列数</source>
        <translation>columns</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>页边距“%1”无效：请写成 毫米 或 上,左（毫米，0 到 %2）。</source>
        <translation>The margins &quot;%1&quot; are not valid: write MM or TOP,LEFT (mm, 0 to %2).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>标签间距“%1”无效：请写成 毫米 或 横向,纵向（毫米，0 到 %2）。</source>
        <translation>The gap &quot;%1&quot; is not valid: write MM or ACROSS,DOWN (mm, 0 to %2).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>未知的打印选项“%1”。</source>
        <translation>Unknown print option &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>  --label-size WxH       标签宽x高，毫米（默认：图片像素按 300 dpi，
                         带框 53.4x34.0，无框 25.5x29.7）
  --sheet A4|Letter      整张纸排多个标签（默认：卷纸，每页一个标签，
                         页面即标签大小）
  --rows N, --columns N  每张纸的行数、列数（默认：放得下的最多）
  --margins MM|上,左     纸边到第一个标签的距离，毫米（默认 10）
  --gap MM|横向,纵向     标签之间的白边，毫米（默认且至少：二维码静区，
                         4 个模块）
</source>
        <translation>  --label-size WxH       label width x height in mm (default: the picture at 300 dpi, framed 53.4x34.0, borderless 25.5x29.7)
  --sheet A4|Letter      many labels on a sheet (default: a roll, one label per page of the label&apos;s size)
  --rows N, --columns N  rows and columns per sheet (default: as many as fit)
  --margins MM|TOP,LEFT  from the paper&apos;s edge to the first label, mm (default 10)
  --gap MM|ACROSS,DOWN   white space between labels, mm (default and least: the QR quiet zone, 4 modules)
</translation>
    </message>
    <message>
        <location filename="../generation/listsize.cpp" line="+71"/>
        <source>列表太大，列表框容纳不下：这批将有 %1 行、约 %2 MB 文本，需要约 %3 MB 内存；列表框以 %4 GB 内存为限，这样长的行最多 %5 行。
请减少设备数量或端口数量，或用命令行程序逐行写出列表文件：zentavo-batch --list 文件名</source>
        <translation>The list is too big for the list box: this batch would have %1 lines, about %2 MB of text, needing about %3 MB of memory; the list box is limited to %4 GB of memory, which holds at most %5 lines this long.
Use fewer devices or ports, or let the command line write the list file line by line: zentavo-batch --list FILE</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_menu.cpp" line="+54"/>
        <source>L：约 7% 损坏仍可读出，二维码最小（默认）</source>
        <translation>L: reads with about 7% damaged, the smallest symbols (default)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>M：约 15% 损坏仍可读出</source>
        <translation>M: reads with about 15% damaged</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Q：约 25% 损坏仍可读出，适合户外</source>
        <translation>Q: reads with about 25% damaged, for outdoor labels</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>H：约 30% 损坏仍可读出，二维码最大</source>
        <translation>H: reads with about 30% damaged, the largest symbols</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>选择图片文件夹…</source>
        <translation>Choose Pictures Folder…</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+47"/>
        <location line="+6"/>
        <source>打开图片文件夹</source>
        <translation>Open Pictures Folder</translation>
    </message>
    <message>
        <location line="-50"/>
        <source>保存列表</source>
        <translation>Save List</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>打印…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>设置(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>恢复默认值</source>
        <translation>Restore Start Values</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>纠错等级</source>
        <translation>Error correction</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+40"/>
        <source>快捷键</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message>
        <location line="-38"/>
        <location line="+54"/>
        <source>关于 Zentavo</source>
        <translation>About Zentavo</translation>
    </message>
    <message>
        <location line="-43"/>
        <source>选择图片文件夹（图片放在其中的“二维码”文件夹里）</source>
        <translation>Choose the pictures folder (the pictures go into its &quot;二维码&quot; folder)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>以后的图片写入 </source>
        <translation>From now on the pictures go to </translation>
    </message>
    <message>
        <location line="+17"/>
        <source>无法打开文件夹 %1：这台电脑没有可用的文件管理器。</source>
        <translation>Could not open the folder %1: this computer has no file manager to open it with.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Ctrl+Enter	开始生成
Esc	取消正在生成的批次
Ctrl+S	保存列表
Ctrl+P	打印上一批标签（或保存为 PDF）
Tab	按行移到下一个设置
F1	本说明
Ctrl+Q	退出</source>
        <translation>Ctrl+Enter	Generate
Esc	Cancel the batch being generated
Ctrl+S	Save the list
Ctrl+P	Print the last batch&apos;s labels (or save them as a PDF)
Tab	Move to the next setting, row by row
F1	This help
Ctrl+Q	Quit</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Zentavo %1
为成批的充电设备生成二维码标签。

许可证：MIT%2
已发放编号的登记册：%3
设置文件：%4</source>
        <translation>Zentavo %1
Makes the QR code labels of batches of charging devices.

Licence: MIT%2
Record of issued numbers: %3
Settings file: %4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <location filename="../print/printjob.cpp" line="+63"/>
        <source>打印机“%1”没有接受打印任务：%2</source>
        <translation>The printer &quot;%1&quot; did not accept the print job: %2</translation>
    </message>
    <message>
        <location filename="../generation/settingsfile.cpp" line="+68"/>
        <location line="+14"/>
        <source>文件 %1 不是可以读懂的设置文件，为免丢失其中的内容，没有改写它。</source>
        <translation>The file %1 is not a settings file that can be read: it was not rewritten, so that nothing in it is lost.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>设置无法整理成文件（临时文件夹 %1 无法写入），文件 %2 保持不变。</source>
        <translation>The settings could not be put together as a file (the temporary folder %1 cannot be written); the file %2 is left as it was.</translation>
    </message>
    <message>
        <location filename="../app/mainwindow.cpp" line="+97"/>
        <source>字号超出范围</source>
        <translation>Font size out of range</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>标签上的编号只能用 %1 到 %2 磅的字号：所选的 %3 磅已改为 %4 磅。</source>
        <translation>The number on the labels can only be set in %1 to %2 points: the chosen %3 points were changed to %4 points.</translation>
    </message>
    <message>
        <location filename="../labels/batchfiles.cpp" line="+103"/>
        <source>%1 和 %2 都要写到标准输出（-）：标准输出只能给其中一个，另一个请写到文件。</source>
        <translation>%1 and %2 are both to be written to standard output (-): only one of them can go there, write the other to a file.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 %2 和 %3 %4 是同一个文件 %5：后写的会替换先写的。请为其中一个另选文件名。</source>
        <translation>%1 %2 and %3 %4 are the same file %5: the one written later would replace the other. Choose another file name for one of them.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 %2 是已发编号登记册的文件 %3：写到这里会毁掉登记册。请另选文件名。</source>
        <translation>%1 %2 is the file %3 of the record of issued numbers: writing there would destroy the record. Choose another file name.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>%1 %2 是这个批次的一张图片的位置（%3）：输出和图片会互相覆盖。请另选文件名。</source>
        <translation>%1 %2 is where one of this batch&apos;s pictures goes (%3): the output and the picture would overwrite each other. Choose another file name.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 %2 是这个批次的图片文件夹（%3）：图片无法写进去。请另选文件名。</source>
        <translation>%1 %2 is one of this batch&apos;s picture folders (%3): the pictures could not be written into it. Choose another file name.</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>文件夹 %1 中已有这个批次要写的 %2 张图片（%3），是之前的批次写的，这个批次会替换它们。</source>
        <translation>The folder %1 holds %2 of the pictures this batch writes (%3), written by an earlier batch: this batch would replace them.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <location line="+29"/>
        <source>文件夹 %1 无法新建（路径上有文件挡住，或没有写入权限）。</source>
        <translation>The folder %1 could not be made (a file is in the way, or there is no permission to write).</translation>
    </message>
    <message>
        <location filename="../cli/runcommand.cpp" line="+167"/>
        <source>%1批次没有开始，什么也没有写。</source>
        <translation>%1 The batch did not start; nothing was written.</translation>
    </message>
    <message>
        <source>运行“zentavo-batch --help”查看选项。
</source>
        <translation>Try &apos;zentavo-batch --help&apos; for the options.
</translation>
    </message>
    <message>
        <source>退出状态：
  0  每张标签都已写入并回读无误，列表和清单也已写入
  1  批次中途停止（文件和原因见标准错误），或列表、清单无法写入
  2  选项有误：什么也没有做
  3  批次在写入任何内容之前被拒绝（原因见标准错误）
  4  被 SIGINT 或 SIGTERM 中断：在手头这张标签之后停止；
     已写内容的列表和清单照常写入
  5  这些设备已经发放过（登记册写明由谁发放）：什么也没有写；
     请用 --start next 或 --reissue 原因
  6  无法连接或更新已发编号登记册（原因见标准错误）；
     --no-registry 可不用登记册运行
</source>
        <translation>Exit status:
  0  every label was written and read back, and the list and manifest were written
  1  the batch stopped mid-way (the file and why on standard error), or the list or
     manifest could not be written
  2  bad options: nothing was done
  3  the batch was refused before anything was written (the reason on standard error)
  4  interrupted by SIGINT or SIGTERM: stopped after the label in hand; the list and
     manifest of what was written are still written
  5  the devices were issued already (the record says by whom): nothing was written;
     --start next or --reissue REASON
  6  the record of issued numbers could not be reached or updated (the reason on
     standard error); --no-registry runs without it
</translation>
    </message>
    <message>
        <source>未知命令“%1”（可用命令：run、history、check、registry、close、sync）</source>
        <translation>unknown command &quot;%1&quot; (the commands: run, history, check, registry, close, sync)</translation>
    </message>
    <message>
        <source>前缀</source>
        <translation>prefix</translation>
    </message>
    <message>
        <source>代码文本的 URL 前缀（默认：%1）。</source>
        <translation>URL prefix of the code texts (default: %1).</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>number</translation>
    </message>
    <message>
        <source>第一个设备编号，0 到 %2；或 next：登记册中从 %1 起第一个空闲的开始值（默认：%1）。</source>
        <translation>First device number, 0 to %2, or next: the first free start of the record of issued numbers from %1 on (default: %1).</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>count</translation>
    </message>
    <message>
        <source>设备数量，0 到 %1（默认：%2）。</source>
        <translation>Number of devices, 0 to %1 (default: %2).</translation>
    </message>
    <message>
        <source>每台设备的端口数，0 到 255；铁塔方案下 255 表示每台设备一张标签（默认：%1）。</source>
        <translation>Ports per device, 0 to 255; 255 in the tower scheme: one label per device (default: %1).</translation>
    </message>
    <message>
        <source>字节</source>
        <translation>byte</translation>
    </message>
    <message>
        <source>设备识别码（一个字节），0 到 255（默认：%1）。</source>
        <translation>Device identification byte, 0 to 255 (default: %1).</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>text</translation>
    </message>
    <message>
        <source>十六进制代码中端口部分前的隔离符号（默认：%1）。</source>
        <translation>Separator before the port part of a hexadecimal code (default: %1).</translation>
    </message>
    <message>
        <source>铁塔方案：设备和端口用十进制数字，编号以厂商代码开头。</source>
        <translation>Tower scheme: decimal device and port digits, the number led by the vendor code.</translation>
    </message>
    <message>
        <source>代码</source>
        <translation>code</translation>
    </message>
    <message>
        <source>铁塔方案的厂商代码（默认：%1）。</source>
        <translation>Vendor code of the tower scheme (default: %1).</translation>
    </message>
    <message>
        <source>列表行不带十进制部分。</source>
        <translation>List lines without their decimal part.</translation>
    </message>
    <message>
        <source>不带端口后缀：每台设备一个十六进制代码，编号不带端口。</source>
        <translation>No port suffix: one hexadecimal code per device, numbers without the port.</translation>
    </message>
    <message>
        <source>列表中不列整机的 FF 行。</source>
        <translation>No FF line for the whole device in the list.</translation>
    </message>
    <message>
        <source>FF 行和 FF 标签不带末尾的“ff”。</source>
        <translation>The FF line and FF label without their &quot;ff&quot; tail.</translation>
    </message>
    <message>
        <source>带边框的标签（默认：无边框）。</source>
        <translation>Framed labels (default: borderless).</translation>
    </message>
    <message>
        <source>不写标签图片：只生成列表。</source>
        <translation>Write no label pictures: the list only.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>name</translation>
    </message>
    <message>
        <source>带边框标签上的公司名称（默认：%1）。</source>
        <translation>Company name on the framed label (default: %1).</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>font</translation>
    </message>
    <message>
        <source>两种标签上印出的编号的字体，写成“字体族,磅数”或只写字体族（默认：标签各自的字体）。</source>
        <translation>Font of the printed number on both layouts, as &quot;Family,points&quot; or a family alone
(default: the labels&apos; own fonts).</translation>
    </message>
    <message>
        <source>印出的编号不随标签自动缩放。</source>
        <translation>Do not scale the printed number to its label.</translation>
    </message>
    <message>
        <source>等级</source>
        <translation>level</translation>
    </message>
    <message>
        <source>二维码的纠错等级：L（损坏约 7 % 仍可读出）、M（15 %）、Q（25 %）或 H（30 %）；等级越高，二维码越大、模块越小（默认：L）。</source>
        <translation>Error-correction level of the QR symbols: L (a symbol reads with about 7 % of it damaged), M (15 %),
Q (25 %) or H (30 %); a higher level gives a larger symbol with smaller modules (default: L).</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>在其中建立 二维码/&lt;编号&gt;/ 的文件夹（默认：当前文件夹）。</source>
        <translation>Folder under which 二维码/&lt;number&gt;/ is made (default: the current folder).</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>file</translation>
    </message>
    <message>
        <source>把代码文本的列表写入这个文件，格式与窗口保存的相同（- 表示标准输出）。</source>
        <translation>Write the list of code texts to this file, as the window saves it (- : standard output).</translation>
    </message>
    <message>
        <source>每写一张图片写一行 CSV：代码、编号、端口、路径、大小、SHA-256、回读结果。</source>
        <translation>Write a CSV row per written picture: code, number, port, path, size, SHA-256, read back.</translation>
    </message>
    <message>
        <source>替换以前的批次留在本批次路径上的图片（不加此选项时这样的批次会被拒绝，状态 3；--reissue 也会替换）。</source>
        <translation>Replace the pictures an earlier batch left at this batch&apos;s paths (without it such a batch is refused, status 3; --reissue replaces them too).</translation>
    </message>
    <message>
        <source>不显示进度行。</source>
        <translation>No progress line.</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>setting</translation>
    </message>
    <message>
        <source>已发编号登记册：postgresql://user@host:port/db、postgresql:///db?host=/socket/dir，或一个 SQLite 文件：绝对路径、~/路径，或 ./路径（在设置文件所在的文件夹 ~/.config/zentavo 中）（默认：ZENTAVO_REGISTRY、设置文件的 registry 键，或 ~/.local/share/zentavo/registry.sqlite）。</source>
        <translation>The record of issued numbers: postgresql://user@host:port/db, postgresql:///db?host=/socket/dir, or an SQLite file: an absolute path, ~/path, or ./path for one in the settings file&apos;s folder (~/.config/zentavo) (default: ZENTAVO_REGISTRY, the settings file&apos;s registry key, or ~/.local/share/zentavo/registry.sqlite).</translation>
    </message>
    <message>
        <source>不在已发编号登记册中登记，也不对照它检查。</source>
        <translation>Record nothing and check nothing against the record of issued numbers.</translation>
    </message>
    <message>
        <source>连不上已发编号登记册时，把批次记在本工作站的日志里，一旦能连上就登记进去（在下一批时，或用 zentavo-batch sync）。</source>
        <translation>When the record of issued numbers cannot be reached, keep the batch in this station&apos;s journal and enter it into the record as soon as it can be reached (at the next batch, or zentavo-batch sync).</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>reason</translation>
    </message>
    <message>
        <source>写入已经发放过的编号；原因随批次一起登记。</source>
        <translation>Write numbers that were issued already; the reason is recorded with the batch.</translation>
    </message>
    <message>
        <source>本工作站在已发编号登记册中的名称（默认：设置文件的 station 键，或主机名）。</source>
        <translation>The station&apos;s name in the record of issued numbers (default: the settings file&apos;s station key, or the host name).</translation>
    </message>
    <message>
        <source>全部标签写完后，另把本批次的标签写成矢量 PDF（- 表示标准输出）。</source>
        <translation>Also write the batch&apos;s labels as a vector PDF, once every label is written (- : standard output).</translation>
    </message>
    <message>
        <source>打印机</source>
        <translation>printer</translation>
    </message>
    <message>
        <source>全部标签写完后，另在这台打印机（CUPS）上打印本批次的标签。</source>
        <translation>Also print the batch&apos;s labels on this printer (CUPS), once every label is written.</translation>
    </message>
    <message>
        <source>值</source>
        <translation>value</translation>
    </message>
    <message>
        <source>--pdf 和 --print 的标签：见下文。</source>
        <translation>Labels for --pdf and --print: see below.</translation>
    </message>
    <message>
        <source>不开窗口，为一批充电设备生成二维码标签：图片、列表和回读都与窗口的批次相同，
默认值是表单的初始值。
命令：run（默认，可省略）、history（已发编号登记册）、check
（本批次的设备在登记册中是否空闲）。</source>
        <translation>Makes the QR code labels of a batch of charging devices without a window: the same pictures,
list and read-back as the window&apos;s batch, with the form&apos;s start values as defaults.
Commands: run (the default; may be left out), history (the record of issued numbers), check
(whether the batch&apos;s devices are free in it).</translation>
    </message>
    <message>
        <source>命令：run，生成一个批次（默认）。</source>
        <translation>The command: run, one batch (the default).</translation>
    </message>
    <message>
        <source>--%1 必须是 %2 到 %3 的整数，不能是“%4”</source>
        <translation>--%1 must be a whole number from %2 to %3, not &quot;%4&quot;</translation>
    </message>
    <message>
        <source>--ecc 必须是 L、M、Q 或 H，不能是“%1”</source>
        <translation>--ecc must be L, M, Q or H, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--number-font 需要一个字体，例如“Liberation Sans,40”</source>
        <translation>--number-font needs a font, such as &quot;Liberation Sans,40&quot;</translation>
    </message>
    <message>
        <source>--out 需要一个文件夹</source>
        <translation>--out needs a folder</translation>
    </message>
    <message>
        <source>--list 需要一个文件，或用 - 表示标准输出</source>
        <translation>--list needs a file, or - for standard output</translation>
    </message>
    <message>
        <source>--manifest 需要一个文件</source>
        <translation>--manifest needs a file</translation>
    </message>
    <message>
        <source>--station 需要工作站的名称</source>
        <translation>--station needs the station&apos;s name</translation>
    </message>
    <message>
        <source>--reissue 需要说明重新写入这些编号的原因</source>
        <translation>--reissue needs the reason why the numbers are written again</translation>
    </message>
    <message>
        <source>--no-registry 不能与 --registry、--reissue、--start next 或 --offline 同用</source>
        <translation>--no-registry cannot go with --registry, --reissue, --start next or --offline</translation>
    </message>
    <message>
        <source>--start next 和 --reissue 不能同用</source>
        <translation>--start next and --reissue cannot go together</translation>
    </message>
    <message>
        <source>--pdf 需要一个文件</source>
        <translation>--pdf needs a file</translation>
    </message>
    <message>
        <source>--print 需要打印机的名称</source>
        <translation>--print needs a printer&apos;s name</translation>
    </message>
    <message>
        <source>--%1 要与 --pdf 或 --print 同用</source>
        <translation>--%1 goes with --pdf or --print</translation>
    </message>
    <message>
        <source>--pdf 和 --print 的标签：
</source>
        <translation>The labels for --pdf and --print:
</translation>
    </message>
    <message>
        <source>多余的参数“%1”</source>
        <translation>unexpected argument &quot;%1&quot;</translation>
    </message>
    <message>
        <source>已发编号登记册（与 run 相同）。</source>
        <translation>The record of issued numbers (as for run).</translation>
    </message>
    <message>
        <source>标签已写好的最后一台设备：其后的设备退回。不加此选项时，本批次的所有设备仍算已发放。</source>
        <translation>The last device whose labels were written: the devices after it are given back. Without it every device of the batch stays issued.</translation>
    </message>
    <message>
        <source>手动结束这条记录的原因；没有 --last-device 时必须给出。</source>
        <translation>Why the record is closed by hand; needed without --last-device.</translation>
    </message>
    <message>
        <source>手动结束仍在进行中的批次记录（zentavo-batch history 显示为进行中或已中断）。</source>
        <translation>Settles a batch record left running (zentavo-batch history shows it as running or interrupted) by hand.</translation>
    </message>
    <message>
        <source>记录号</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>记录的编号，与 history 显示的相同。</source>
        <translation>The record&apos;s number, as history shows it.</translation>
    </message>
    <message>
        <source>
运行“zentavo-batch close --help”查看选项。</source>
        <translation>
Try &apos;zentavo-batch close --help&apos; for the options.</translation>
    </message>
    <message>
        <source>close 需要一个记录号，与 history 显示的相同</source>
        <translation>close takes one record number, as history shows it</translation>
    </message>
    <message>
        <source>--last-device 必须是设备编号，不能是“%1”</source>
        <translation>--last-device must be a device number, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>close 需要 --last-device 编号（标签已写好的最后一台设备）或 --reason 文字</source>
        <translation>close needs --last-device N (the last device whose labels were written) or --reason TEXT</translation>
    </message>
    <message>
        <source>标签写到设备 %1 为止</source>
        <translation>the labels end at device %1</translation>
    </message>
    <message>
        <source>批次记录 %1 已结束；其所有设备仍算已发放
</source>
        <translation>batch record %1 closed; all its devices stay issued
</translation>
    </message>
    <message>
        <source>批次记录 %1 已在设备 %2 之后结束
</source>
        <translation>batch record %1 closed after device %2
</translation>
    </message>
    <message>
        <source>输出 CSV（RFC 4180），而不是表格。</source>
        <translation>CSV (RFC 4180) instead of a table.</translation>
    </message>
    <message>
        <source>只列 URL 前缀含有这段文字的批次。</source>
        <translation>Only batches whose URL prefix holds this text.</translation>
    </message>
    <message>
        <source>只列含有这个设备编号的批次。</source>
        <translation>Only batches that hold this device number.</translation>
    </message>
    <message>
        <source>只列这个工作站的批次（按登记的名称）。</source>
        <translation>Only batches of this station (its name as recorded).</translation>
    </message>
    <message>
        <source>只列这个操作系统用户的批次。</source>
        <translation>Only batches of this operating-system user.</translation>
    </message>
    <message>
        <source>只列这一天（YYYY-MM-DD）及以后开始的批次。</source>
        <translation>Only batches started on or after this day (YYYY-MM-DD).</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>day</translation>
    </message>
    <message>
        <source>只列这一天（YYYY-MM-DD）及以前开始的批次。</source>
        <translation>Only batches started on or before this day (YYYY-MM-DD).</translation>
    </message>
    <message>
        <source>最多列出这么多批次。</source>
        <translation>At most this many batches.</translation>
    </message>
    <message>
        <source>列出已发编号登记册中的批次，最新的在前。</source>
        <translation>Lists the batches of the record of issued numbers, newest first.</translation>
    </message>
    <message>
        <source>
运行“zentavo-batch history --help”查看选项。</source>
        <translation>
Try &apos;zentavo-batch history --help&apos; for the options.</translation>
    </message>
    <message>
        <source>--device 必须是设备编号，不能是“%1”</source>
        <translation>--device must be a device number, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--%1 必须是 YYYY-MM-DD 格式的日期，不能是“%2”</source>
        <translation>--%1 must be a day as YYYY-MM-DD, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>--limit 必须是不小于 1 的整数，不能是“%1”</source>
        <translation>--limit must be a whole number from 1 on, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>无法读取本工作站的日志：%1</source>
        <translation>this station&apos;s journal could not be read: %1</translation>
    </message>
    <message>
        <source>列表第 %1 行以后的行已经写出，无法收回</source>
        <translation>the list&apos;s lines past line %1 were written already and could not be taken back</translation>
    </message>
    <message>
        <source>
运行“zentavo-batch registry --help”查看命令。</source>
        <translation>
Try &apos;zentavo-batch registry --help&apos; for the commands.</translation>
    </message>
    <message>
        <source>用法：zentavo-batch registry init [--registry 位置] [--stations 角色]
      zentavo-batch registry import 文件.sqlite [--registry 位置]

init    由数据库的所有者运行一次，建立登记册：建表，在 PostgreSQL 上还给工作站的
        组角色（默认 zentavo_stations）授权：读取所有记录、登记批次、
        结束自己的批次。再运行一次不会改变任何东西。
import  把某个工作站的 SQLite 登记册中的批次登记到这个登记册，每批只登记一次；
        其编号在登记册中已属于别的批次的，列出来而不登记（退出状态 5）。
</source>
        <translation>Usage: zentavo-batch registry init [--registry SETTING] [--stations ROLE]
       zentavo-batch registry import FILE.sqlite [--registry SETTING]

init    sets up the record once, run by the database&apos;s owner: its tables and, on
        PostgreSQL, the rights of the stations&apos; group role (default zentavo_stations):
        read every record, record batches, end their own. Run again, it changes nothing.
import  enters the batches of a station&apos;s SQLite record into this record, each once;
        batches whose numbers the record holds already for another batch are listed
        and not entered (exit status 5).
</translation>
    </message>
    <message>
        <source>%1 已经建立过；没有做任何改动。
</source>
        <translation>%1 is set up already; nothing was changed.
</translation>
    </message>
    <message>
        <source>%1 已建立：
</source>
        <translation>%1 is set up:
</translation>
    </message>
    <message>
        <source>  %2 的设备 %1（%3 由 %5 在 %4 上开始）已登记给：
%6</source>
        <translation>  devices %1 of %2, started %3 on %4 by %5, are recorded already for:
%6</translation>
    </message>
    <message>
        <source>%1 不是文件：什么也没有导入。</source>
        <translation>%1 is not a file: nothing was imported.</translation>
    </message>
    <message>
        <source>%1 正是要导入的目标登记册：什么也没有导入。</source>
        <translation>%1 is the record that it would be imported into: nothing was imported.</translation>
    </message>
    <message>
        <source>从 %2 读出 %1 个批次：%3 个已登记到 %4，%5 个原已在其中，%6 个没有登记。
</source>
        <translation>%1 batches read from %2: %3 entered into %4, %5 there already, %6 not entered.
</translation>
    </message>
    <message>
        <source>以下批次没有登记，因为它们的编号已登记给别的批次：
</source>
        <translation>Not entered, as their numbers are recorded for other batches:
</translation>
    </message>
    <message>
        <source>init：工作站的组角色（默认 %1）。</source>
        <translation>init: the stations&apos; group role (default %1).</translation>
    </message>
    <message>
        <source>角色</source>
        <translation>role</translation>
    </message>
    <message>
        <source>要做的事。</source>
        <translation>What to do.</translation>
    </message>
    <message>
        <source>registry 需要一个命令：init 或 import</source>
        <translation>registry needs a command: init or import</translation>
    </message>
    <message>
        <source>registry import 需要要导入的 SQLite 文件</source>
        <translation>registry import needs the SQLite file to import</translation>
    </message>
    <message>
        <source>未知的 registry 命令“%1”（可用命令：init、import）</source>
        <translation>unknown registry command &quot;%1&quot; (the commands: init, import)</translation>
    </message>
    <message>
        <source>日志中的批次暂时无法登记到登记册：%1</source>
        <translation>the journal&apos;s batches could not be entered into the record yet: %1</translation>
    </message>
    <message>
        <source>本工作站日志中的 %1 个批次已登记到登记册</source>
        <translation>%1 batch(es) of this station&apos;s journal entered into the record</translation>
    </message>
    <message>
        <source>日志中设备 %1 的批次（%2，%3 开始）含有登记册已给了以下批次的代码：
%4它仍留在日志中；请与生成另一批次的工作站商定。</source>
        <translation>the journal&apos;s batch of devices %1 (%2, started %3) holds codes that the record gives to:
%4It stays in the journal; settle it with the station that made the other batch.</translation>
    </message>
    <message>
        <source>%2 的设备 %1 已经发放过：
%3（--start next 从第一个空闲编号开始，--reissue 原因 重新写入它们）</source>
        <translation>devices %1 of %2 were issued already:
%3(--start next starts at the first free number, --reissue REASON writes them again)</translation>
    </message>
    <message>
        <source>
运行“zentavo-batch --help”查看选项。</source>
        <translation>
Try &apos;zentavo-batch --help&apos; for the options.</translation>
    </message>
    <message>
        <source>zentavo-batch check [选项]：按 run 的选项给出的批次，说明其设备在已发编号登记册中
是空闲的（退出状态 0）还是已发放（退出状态 5）。
</source>
        <translation>zentavo-batch check [OPTIONS]: says whether the devices of the batch that the run
options give are free in the record of issued numbers (exit 0) or issued (exit 5).
</translation>
    </message>
    <message>
        <source>%2 的设备 %1 空闲
</source>
        <translation>devices %1 of %2 are free
</translation>
    </message>
    <message>
        <source>把本工作站在连不上已发编号登记册时（--offline）生成的批次登记到登记册。</source>
        <translation>Enters the batches that this station made while the record of issued numbers could not be reached (--offline) into the record.</translation>
    </message>
    <message>
        <source>
运行“zentavo-batch sync --help”查看选项。</source>
        <translation>
Try &apos;zentavo-batch sync --help&apos; for the options.</translation>
    </message>
    <message>
        <source>%1 个批次已登记，%2 个仍在写入，%3 个有冲突（日志 %4）
</source>
        <translation>%1 batch(es) entered, %2 still being written, %3 in conflict (journal %4)
</translation>
    </message>
    <message>
        <source>--number-font“%1”不是字体：请写“字体族,磅数”或字体族</source>
        <translation>--number-font &quot;%1&quot; is not a font: give &quot;Family,points&quot; or a family</translation>
    </message>
    <message>
        <source>--number-font：本系统没有字体族“%1”</source>
        <translation>--number-font: there is no font family &quot;%1&quot; on this system</translation>
    </message>
    <message>
        <source>--number-font“%1”：%2 磅不适合标签：请用 %3 到 %4 磅</source>
        <translation>--number-font &quot;%1&quot;: %2 points is not a label size: give %3 to %4 points</translation>
    </message>
    <message>
        <source>
（--offline 把批次记在本工作站的日志里，直到能连上登记册；--no-registry 不用登记册运行）</source>
        <translation>
(--offline keeps the batch in this station&apos;s journal until the record can be reached; --no-registry runs it without any record)</translation>
    </message>
    <message>
        <source>尚未登记：%1
这个批次记在本工作站的日志 %2 里，在下一个能连上登记册的批次时，或用 zentavo-batch sync，登记进去。</source>
        <translation>not recorded yet: %1
The batch is kept in this station&apos;s journal %2 and entered into the record at the next batch that reaches it, or by zentavo-batch sync.</translation>
    </message>
    <message>
        <source>无法登记批次的结束：%1</source>
        <translation>the batch&apos;s end could not be recorded: %1</translation>
    </message>
    <message>
        <source>
（--replace 会替换它们；换一个 --out 可保留它们）</source>
        <translation>
(--replace replaces them; another --out keeps them)</translation>
    </message>
    <message>
        <source>%1 / %2 张标签，每秒 %3 张</source>
        <translation>%1 / %2 labels, %3 labels/s</translation>
    </message>
    <message>
        <source>%1 / %2 台设备，每秒 %3 台</source>
        <translation>%1 / %2 devices, %3 devices/s</translation>
    </message>
    <message>
        <source>，共用时 %1</source>
        <translation>, %1 in all</translation>
    </message>
    <message>
        <source>，还剩 %1</source>
        <translation>, %1 left</translation>
    </message>
    <message>
        <source>，剩余时间未知</source>
        <translation>, time left unknown</translation>
    </message>
    <message>
        <source>标准输出</source>
        <translation>standard output</translation>
    </message>
    <message>
        <source>%1: 无法连接显示器（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）；请在桌面上运行，或设置 QT_QPA_PLATFORM=offscreen</source>
        <translation>%1: no display can be reached (DISPLAY and WAYLAND_DISPLAY are not set); run it on a desktop, or set QT_QPA_PLATFORM=offscreen</translation>
    </message>
    <message>
        <source>登记册没有打开，无法检查设备 %1。</source>
        <translation>The batch registry is not open; devices %1 could not be checked.</translation>
    </message>
    <message>
        <source>%1 无法检查设备 %2：%3。</source>
        <translation>%1 could not check devices %2: %3.</translation>
    </message>
    <message>
        <source>登记册没有打开，无法查找空闲的开始值。</source>
        <translation>The batch registry is not open; no free start could be looked up.</translation>
    </message>
    <message>
        <source>%1 无法从 %3 起为 %2 台设备查找空闲的开始值：读不出已登记的编号（%4）。</source>
        <translation>%1 could not look up a free start for %2 devices from %3: the recorded numbers could not be read (%4).</translation>
    </message>
    <message>
        <source>登记册没有打开，无法读取其历史。</source>
        <translation>The batch registry is not open; its history could not be read.</translation>
    </message>
    <message>
        <source>%1：无法读取其历史（%2）。</source>
        <translation>%1: its history could not be read (%2).</translation>
    </message>
    <message>
        <source>登记册没有打开，批次记录 %1 没有结束。</source>
        <translation>The batch registry is not open; batch record %1 was not closed.</translation>
    </message>
    <message>
        <source>登记册没有打开，设备 %1-%2 没有登记。</source>
        <translation>The batch registry is not open; devices %1-%2 were not recorded.</translation>
    </message>
    <message>
        <source>登记册没有打开，什么也没有导入。</source>
        <translation>The batch registry is not open; nothing was imported.</translation>
    </message>
    <message>
        <source>从设备 %2 起的 %1 台设备的批次无法登记：编号和数量都不能是负数。</source>
        <translation>A batch of %1 devices from device %2 cannot be recorded: numbers and counts are not negative.</translation>
    </message>
    <message>
        <source>重新发放设备 %1 需要操作员给出原因；什么也没有登记。</source>
        <translation>Re-issuing devices %1 needs the operator&apos;s reason; nothing was recorded.</translation>
    </message>
    <message>
        <source>设备 %1 无法登记：%2 的设备编号最大为 %3。</source>
        <translation>Devices %1 cannot be recorded: device numbers of %2 go up to %3.</translation>
    </message>
    <message>
        <source>%1 无法登记设备 %2-%3：%4（%5）。</source>
        <translation>%1 could not record devices %2-%3: %4 (%5).</translation>
    </message>
    <message>
        <source>无法开始事务</source>
        <translation>no transaction could be started</translation>
    </message>
    <message>
        <source>读不出已登记的编号</source>
        <translation>the recorded numbers could not be read</translation>
    </message>
    <message>
        <source>无法写入记录</source>
        <translation>the record could not be written</translation>
    </message>
    <message>
        <source>没有得到新记录的编号</source>
        <translation>the new record&apos;s number was not returned</translation>
    </message>
    <message>
        <source>无法写入记录的代码</source>
        <translation>the record&apos;s codes could not be written</translation>
    </message>
    <message>
        <source>无法提交记录</source>
        <translation>the record could not be committed</translation>
    </message>
    <message>
        <source>%1 中 %3 从设备 %4 到设备 %5 之间没有 %2 台空闲的设备。</source>
        <translation>%1 has no %2 free devices of %3 from device %4 up to device %5.</translation>
    </message>
    <message>
        <source>已尝试 %1 次。</source>
        <translation> It was tried %1 times.</translation>
    </message>
    <message>
        <source>批次记录 %1 的结束</source>
        <translation>the end of batch record %1</translation>
    </message>
    <message>
        <source>登记册没有打开，%1没有登记。</source>
        <translation>The batch registry is not open; %1 was not recorded.</translation>
    </message>
    <message>
        <source>%1没有登记：批次不能以“进行中”结束。</source>
        <translation>%1 was not recorded: a batch cannot end as running.</translation>
    </message>
    <message>
        <source>%1 无法登记%2：%3（%4）。</source>
        <translation>%1 could not record %2: %3 (%4).</translation>
    </message>
    <message>
        <source>无法读取记录</source>
        <translation>the record could not be read</translation>
    </message>
    <message>
        <source>%1 中没有批次记录 %2；其结束没有登记。</source>
        <translation>%1 has no batch record %2; its end was not recorded.</translation>
    </message>
    <message>
        <source>%1：批次记录 %2 已经结束（%3）；没有再次登记其结束。</source>
        <translation>%1: batch record %2 has already ended (%3); its end was not recorded again.</translation>
    </message>
    <message>
        <source>%1：批次记录 %2 包含设备 %3-%4，设备 %5 不可能是它最后写好的设备；其结束没有登记。</source>
        <translation>%1: batch record %2 holds devices %3-%4, so device %5 cannot be its last written one; its end was not recorded.</translation>
    </message>
    <message>
        <source>无法释放它没有写出的代码</source>
        <translation>the codes it did not write could not be freed</translation>
    </message>
    <message>
        <source>无法更新记录</source>
        <translation>the record could not be updated</translation>
    </message>
    <message>
        <source>无法提交更新</source>
        <translation>the update could not be committed</translation>
    </message>
    <message>
        <source>无法保存批次记录 %1 的代码（%2）</source>
        <translation>the codes of batch record %1 could not be stored (%2)</translation>
    </message>
    <message>
        <source>批次记录 %1 有一个读不出的代码框架（%2）</source>
        <translation>batch record %1 has a code frame that cannot be read (%2)</translation>
    </message>
    <message>
        <source>没有给出原因</source>
        <translation>no reason given</translation>
    </message>
    <message>
        <source>服务器的 TLS 证书不是由根证书 %1（sslrootcert）签发的，这台服务器可能不是登记册的服务器；没有向它发送任何内容</source>
        <translation>the server&apos;s TLS certificate is not signed by the root certificate %1 (sslrootcert), so the server may not be the registry&apos;s; nothing was sent to it</translation>
    </message>
    <message>
        <source>服务器的 TLS 证书所写的主机名与登记册 URL 中的不同（sslmode=verify-full 会检查这一点）</source>
        <translation>the server&apos;s TLS certificate is made out for another host name than the one the registry URL names (sslmode=verify-full checks it)</translation>
    </message>
    <message>
        <source>用来检查服务器 TLS 证书的根证书 %1 不存在</source>
        <translation>the root certificate %1 that checks the server&apos;s TLS certificate is not there</translation>
    </message>
    <message>
        <source>服务器不提供 TLS，而登记册 URL 的 sslmode 要求 TLS</source>
        <translation>the server does not offer TLS, which the registry URL&apos;s sslmode requires</translation>
    </message>
    <message>
        <source>服务器拒绝了用户的密码（来自 ~/.pgpass、PGPASSWORD 或 URL）</source>
        <translation>the server refused the user&apos;s password (from ~/.pgpass, PGPASSWORD or the URL)</translation>
    </message>
    <message>
        <source>服务器的 pg_hba.conf 只允许这个用户从这里通过 TLS 登录，或根本不允许（sslmode=require 或 verify-full 要求 TLS）</source>
        <translation>the server&apos;s pg_hba.conf lets this user in from here only over TLS, or not at all (sslmode=require or verify-full asks for TLS)</translation>
    </message>
    <message>
        <source>登记册 URL 所列的服务器现在都不接受写入（target_session_attrs=read-write）：是否有备用服务器尚未提升？</source>
        <translation>none of the servers the registry URL names takes writes now (target_session_attrs=read-write): a standby not yet promoted?</translation>
    </message>
    <message>
        <source>。服务器的回答：</source>
        <translation>. The server said: </translation>
    </message>
    <message>
        <source>它无法读取（%1）。</source>
        <translation>it cannot be read (%1).</translation>
    </message>
    <message>
        <source>它是空的（0 字节），所以不是已发编号登记册（登记册从不为空）。如果登记册丢失了，请从备份恢复；删除这个空文件则会新建一个登记册。</source>
        <translation>it is empty (0 bytes), so it is not a record of issued numbers, which is never empty. If the record was lost, restore it from a backup; remove the empty file to start a new one.</translation>
    </message>
    <message>
        <source>它不是 SQLite 数据库，所以不是已发编号登记册。</source>
        <translation>it is not an SQLite database, so not a record of issued numbers.</translation>
    </message>
    <message>
        <source>无法把它移到位</source>
        <translation>it could not be moved into place</translation>
    </message>
    <message>
        <source>PostgreSQL 登记册 %1</source>
        <translation>The PostgreSQL batch registry %1</translation>
    </message>
    <message>
        <source>登记册文件 %1</source>
        <translation>The batch registry file %1</translation>
    </message>
    <message>
        <source>%1 无法打开：没有安装 Qt 的 %2 数据库驱动（Debian 软件包 %3）。</source>
        <translation>%1 cannot be opened: Qt&apos;s %2 database driver is not installed (Debian package %3).</translation>
    </message>
    <message>
        <source>%1 无法打开：无法建立它的文件夹 %2（是否有同名文件挡在那里，或没有写入权限？）。</source>
        <translation>%1 cannot be opened: its folder %2 cannot be made (is there a file in its place, or no write permission?).</translation>
    </message>
    <message>
        <source>%1 无法打开：它是一个文件夹。</source>
        <translation>%1 cannot be opened: it is a folder.</translation>
    </message>
    <message>
        <source>%1 无法建立：%2</source>
        <translation>%1 cannot be made: %2</translation>
    </message>
    <message>
        <source>%1 无法打开：%2</source>
        <translation>%1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>第二次尝试时</source>
        <translation>on a second try</translation>
    </message>
    <message>
        <source>在 %1 秒内</source>
        <translation>within %1 s</translation>
    </message>
    <message>
        <source>登记册的服务器%1都没有恢复写入（%2）；批次没有开始。</source>
        <translation> No server of the registry took writes again %1 (%2); the batch was not started.</translation>
    </message>
    <message>
        <source>重新连接后无法读取登记册（%1）；批次没有开始。</source>
        <translation> Connected again, the registry could not be read (%1); the batch was not started.</translation>
    </message>
    <message>
        <source>登记册中批次 %1 仍显示为进行中，其所有设备仍算已发放；服务器恢复后，登记册管理员可以结束它。</source>
        <translation> The record still says batch %1 is running, so all of its devices stay issued; the registry&apos;s administrator can end it once the server is back.</translation>
    </message>
    <message>
        <source>登记册的服务器%1都没有恢复写入（%2）。</source>
        <translation> No server of the registry took writes again %1 (%2).</translation>
    </message>
    <message>
        <source>重新连接后无法读取记录（%1）。</source>
        <translation> Connected again, the record could not be read (%1).</translation>
    </message>
    <message>
        <source>服务器切换后，%1 中没有批次记录 %2：预订没有到达接手的服务器。本批次写出的直到 %3 的设备没有登记为已发放；请在别的批次使用它们之前告诉登记册管理员。</source>
        <translation>%1 has no batch record %2 since its server changed: the reservation had not reached the server that took over. The devices up to %3 that this batch wrote are NOT recorded as issued; tell the registry&apos;s administrator before another batch uses them.</translation>
    </message>
    <message>
        <source>%1：无法为导入开始事务（%2）。</source>
        <translation>%1: no transaction could be started for the import (%2).</translation>
    </message>
    <message>
        <source>%1 无法登记设备 %2 的批次（%3 在 %4 上开始）（%5）；什么也没有导入。</source>
        <translation>%1 could not enter the batch of devices %2 started %3 on %4 (%5); nothing was imported.</translation>
    </message>
    <message>
        <source>%1：无法提交导入（%2）；什么也没有导入。</source>
        <translation>%1: the import could not be committed (%2); nothing was imported.</translation>
    </message>
    <message>
        <source>%1：无法读取其角色（%2）。</source>
        <translation>%1: its roles could not be read (%2).</translation>
    </message>
    <message>
        <source>%1：工作站的角色 %2 不存在，这个用户也无权建立它（%3）。请由服务器的超级用户建立一次：createuser --no-login %2；然后再运行 registry init。</source>
        <translation>%1: the stations&apos; role %2 does not exist, and this user may not make it (%3). The server&apos;s superuser makes it once: createuser --no-login %2; then run registry init again.</translation>
    </message>
    <message>
        <source>建立了工作站的角色 %1（它自己不能登录：每个工作站的登录用户都加为它的成员）</source>
        <translation>made the stations&apos; role %1 (no login of its own: each station&apos;s login is made a member of it)</translation>
    </message>
    <message>
        <source>工作站的角色没有名称。</source>
        <translation>The stations&apos; role has no name.</translation>
    </message>
    <message>
        <source>建立了表（结构版本 %1）</source>
        <translation>made the tables (layout version %1)</translation>
    </message>
    <message>
        <source>把表从结构版本 %1 升级到 %2</source>
        <translation>brought the tables from layout version %1 to %2</translation>
    </message>
    <message>
        <source>%1：无法列出其表（%2）。</source>
        <translation>%1: its tables could not be listed (%2).</translation>
    </message>
    <message>
        <source>%1：无法读取 %2 的权限（%3）。</source>
        <translation>%1: the rights of %2 could not be read (%3).</translation>
    </message>
    <message>
        <source>%1：%2 失败（%3）；registry init 要由数据库的所有者运行。</source>
        <translation>%1: %2 failed (%3); registry init is run by the database&apos;s owner.</translation>
    </message>
    <message>
        <source>%1：无法从中删除已登记的批次（%2）</source>
        <translation>%1: the entered batches could not be taken out of it (%2)</translation>
    </message>
    <message>
        <source>登记册文件“%1”是相对路径：请写绝对路径，或用 ./%1 表示设置文件所在文件夹 %2 中的文件。</source>
        <translation>The registry file &quot;%1&quot; is a relative path: write an absolute one, or ./%1 for a file in the settings file&apos;s folder %2.</translation>
    </message>
    <message>
        <source>登记册 URL 的查询部分含有密码；请改用 ~/.pgpass 或 PGPASSWORD。</source>
        <translation>The registry URL gives a password in its query; use ~/.pgpass or PGPASSWORD instead.</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>登记册设置 %1 不是 libpq 能读懂的 postgresql URL：%2。</source>
        <translation>The registry setting %1 is not a postgresql URL that libpq can read: %2.</translation>
    </message>
    <message>
        <source>登记册 URL %1 给 %2 的值含有“;”，连接无法传递它。</source>
        <translation>The registry URL %1 gives %2 a value with &apos;;&apos;, which the connection cannot pass on.</translation>
    </message>
    <message>
        <source>登记册 URL %1 给出的端口“%2”不是 1 到 65535 的数字。</source>
        <translation>The registry URL %1 gives the port &quot;%2&quot;, which is not a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>登记册 URL %1 没有指定数据库；请写成 postgresql://user@host/dbname。</source>
        <translation>The registry URL %1 names no database; write postgresql://user@host/dbname.</translation>
    </message>
    <message>
        <source>登记册 URL %1 指定的数据库“%2”不是单个名称。</source>
        <translation>The registry URL %1 names the database &quot;%2&quot;, which is not one name.</translation>
    </message>
    <message>
        <source>登记册设置“%1”不是有效的 sqlite URL（%2）。</source>
        <translation>The registry setting &quot;%1&quot; is not a valid sqlite URL (%2).</translation>
    </message>
    <message>
        <source>登记册 URL“%1”指定了主机；SQLite 登记册是本工作站上的文件：请写成 sqlite:///path/to/file.sqlite。</source>
        <translation>The registry URL &quot;%1&quot; names a host; an SQLite registry is a file on this station: write sqlite:///path/to/file.sqlite.</translation>
    </message>
    <message>
        <source>登记册 URL“%1”没有指定文件；请写成 sqlite:///path/to/file.sqlite。</source>
        <translation>The registry URL &quot;%1&quot; names no file; write sqlite:///path/to/file.sqlite.</translation>
    </message>
    <message>
        <source>登记册设置“%1”的类型是“%2”，不是 postgresql:// 或 sqlite://。</source>
        <translation>The registry setting &quot;%1&quot; is of the kind &quot;%2&quot;, which is not one of postgresql:// and sqlite://.</translation>
    </message>
    <message>
        <source>%1 无法读取：%2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>请由登记册管理员以数据库所有者的身份运行一次“zentavo-batch registry init --registry %1”</source>
        <translation>its administrator runs &apos;zentavo-batch registry init --registry %1&apos; once, as the database&apos;s owner</translation>
    </message>
    <message>
        <source>%1 尚未建立（没有表）：%2。</source>
        <translation>%1 is not set up yet (it has no tables): %2.</translation>
    </message>
    <message>
        <source>%1 无法使用：它的结构版本是 %2，比本程序所知的版本 %3 新；请使用建立它的 Zentavo 或更新的版本</source>
        <translation>%1 cannot be used: it has the layout version %2, newer than the version %3 this program knows; use the Zentavo that made it, or a newer one</translation>
    </message>
    <message>
        <source>%1 的结构版本是 %2，比本程序登记所用的版本 %3 旧：%4。</source>
        <translation>%1 has the layout version %2, older than the version %3 this program records in: %4.</translation>
    </message>
    <message>
        <source>无法为建立而锁定</source>
        <translation>cannot be locked for its set-up</translation>
    </message>
    <message>
        <source>无法读取</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>它是别的程序的 SQLite 数据库（其中的表不是登记册的表）</source>
        <translation>it is an SQLite database of another program (its tables are not a record&apos;s)</translation>
    </message>
    <message>
        <source>无法使用</source>
        <translation>cannot be used</translation>
    </message>
    <message>
        <source>无法建立</source>
        <translation>cannot be set up</translation>
    </message>
    <message>
        <source>它的结构版本是 %1，比本程序所知的版本 %2 新；请使用建立它的 Zentavo 或更新的版本</source>
        <translation>it has the layout version %1, newer than the version %2 this program knows; use the Zentavo that made it, or a newer one</translation>
    </message>
    <message>
        <source>无法升级到结构版本 %1</source>
        <translation>cannot be brought to layout version %1</translation>
    </message>
    <message>
        <source>无法记下其结构版本</source>
        <translation>cannot record its layout version</translation>
    </message>
    <message>
        <source>手动结束批次记录 %1 时要给出原因，原因随记录保存。</source>
        <translation>Batch record %1 is closed by hand with a reason, which is kept with it.</translation>
    </message>
    <message>
        <source>%1：无法读取批次记录 %2（%3）。</source>
        <translation>%1: batch record %2 could not be read (%3).</translation>
    </message>
    <message>
        <source>%1 中没有批次记录 %2。</source>
        <translation>%1 has no batch record %2.</translation>
    </message>
    <message>
        <source>授予 %1：%2</source>
        <translation>gave %1: %2</translation>
    </message>
</context>
</TS>
